#pragma once
// An interface text label, centred in its rectangle.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <string>

namespace zb {

class Text : public Component {
public:
    std::string text;
    float fontSize = 32; // canvas units
    Vec2 size{300, 60};
    Color color{0.2f, 0.15f, 0.1f, 1};
};

} // namespace zb
