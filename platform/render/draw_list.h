#pragma once
// What one frame shows, as a flat list of quads in screen pixels, back to
// front: world sprites and particles by sorting order, then hierarchy order;
// the interface canvases above them by canvas order; the local ad network's
// banner and full-screen overlay on top. A back end only has to draw the
// items in order. Animator and ClipPlayer poses are applied here (to the
// object and everything under it), so the transforms that gameplay and
// colliders read never move.
#include "platform/core/math.h"
#include "platform/input/screen.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

class Canvas;
class World;

struct DrawItem {
    enum class Kind : uint8_t { Sprite, Rect, Text };
    Kind kind = Kind::Sprite;
    // Sprite: file name under content/sprites. Text: the label. Points into
    // the component (or the list's own strings) and is valid until the world
    // next changes.
    std::string_view name;
    Vec2 center;     // screen pixels
    Vec2 size;       // drawn size in screen pixels (scale and pose included)
    Vec2 refSize;    // authored size in pixels of a 1360x768 view (no scale, no pose)
    float angle = 0; // degrees, clockwise on screen
    bool flipX = false, flipY = false;
    Color color;    // tint and alpha
    float fill = 1; // share of the width drawn, from the left
    // Text: the style's size in screen pixels; the back end draws the label
    // at that size or smaller, wrapped inside `size`.
    float fontPixels = 0;
    bool clip = true; // kept inside the viewport (the ad overlay covers the bars)
};

struct DrawList {
    Rect viewport; // the camera's view in screen pixels; bars around it
    Color background{0, 0, 0, 1};
    float windowScale = 1; // viewport height / 768
    std::vector<DrawItem> items;
    std::deque<std::string> strings; // texts made for this frame (ad overlay)

    // Scratch space, kept between frames so that building a frame like the
    // last one allocates nothing.
    struct Keyed {
        int order;
        uint32_t sequence;
    };
    std::vector<Keyed> keys;
    std::vector<DrawItem> worldItems;
    std::vector<const Canvas*> canvases;
    std::vector<std::string> spareStrings; // last frame's texts, for their memory
    std::string scratch;                   // an overlay text being put together
};

// Rebuilds `out` for the world's current state and screen size.
void BuildDrawList(World& world, DrawList& out);

} // namespace zb
