#pragma once
// A world sprite: an SVG drawn centred on its object, `size` world units big
// before the object's scale, tinted by `color`. Drawn by sorting order, then
// hierarchy order.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <string>

namespace zb {

class SpriteRenderer : public Component {
public:
    std::string sprite; // file name under content/sprites
    Vec2 size{1, 1};
    Color color{};
    int sortingOrder = 0;
    bool flipX = false;
};

} // namespace zb
