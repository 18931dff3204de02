#pragma once
// A sprite's pixels drawn scaled, turned and mirrored into a box of whole
// target pixels, in one pass over the box: filtered bilinearly, tinted, and
// with straight alpha, ready to be blended 1:1. SDL's software renderer
// does the same through two or three temporary pictures of the whole
// sprite, made and thrown away for every item drawn.
#include <cstdint>

namespace zb::sdl {

// 32-bit pixels, 0xAARRGGBB. `opaque`: the top byte means nothing (XRGB)
// and every pixel counts as opaque.
struct PixelsIn {
    const uint32_t* pixels = nullptr;
    int pitch = 0; // pixels from one row to the next
    int w = 0, h = 0;
    bool opaque = false;
};

// Where the source lands: its centre and size in target pixels, turned
// `angle` degrees clockwise about that centre, mirrored before the turn.
struct Placement {
    float cx = 0, cy = 0, w = 0, h = 0;
    float angle = 0;
    bool flipX = false, flipY = false;
    bool operator==(const Placement&) const = default;
};

struct PixelBox {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelBox&) const = default;
};

// The whole pixels the placed source may touch (filtering included) within
// `clip`.
PixelBox Covered(const Placement& p, int srcW, int srcH, const PixelBox& clip);

// Writes the pixels of `box` (box.w x box.h into `out`, `outPitch` pixels a
// row): the source as placed, multiplied by `tint` (0xRRGGBBAA), 0 where
// the source does not reach.
void DrawPlaced(const PixelsIn& src, const Placement& p, uint32_t tint, const PixelBox& box,
                uint32_t* out, int outPitch);

} // namespace zb::sdl
