#pragma once
// A text label: its words wrapped inside its box and centred there, drawn at
// its style's size, or smaller when that would not fit the box (the back end
// measures with the font it draws with).
//
// Under a canvas the box is in canvas units and the label is drawn with the
// interface; on a world object it is in world units and drawn among the
// world sprites by sorting order (a name on a sign).
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <string>

namespace zb {

// The game's one type scale.
enum class TextStyle { Title, Body, Button };

// A style's font size in pixels of a 1360x768 view.
constexpr float FontSize(TextStyle style) {
    switch (style) {
    case TextStyle::Title:
        return 44;
    case TextStyle::Button:
        return 32;
    case TextStyle::Body:
        break;
    }
    return 26;
}

class Text : public Component {
public:
    std::string text; // "\n" starts a new line
    TextStyle style = TextStyle::Body;
    Vec2 size{300, 60}; // the box
    Color color{0.2f, 0.15f, 0.1f, 1};
    int sortingOrder = 0; // world labels only
    // False for what reads the same in every language (digits, the name).
    bool translate = true;
};

} // namespace zb
