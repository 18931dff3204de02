#pragma once
// An interface picture. Filled horizontally from the left by fillAmount
// (0 to 1). While it is a pointer target it takes pointer presses, so that
// nothing under it receives them.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <string>

namespace zb {

class Image : public Component {
public:
    std::string sprite;  // empty: a plain rectangle of `color`
    Vec2 size{100, 100}; // canvas units
    Color color{};
    float fillAmount = 1;
    bool raycastTarget = true;
};

} // namespace zb
