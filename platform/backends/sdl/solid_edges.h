#pragma once
// Art that fills its whole picture (a background) can leave its outermost
// pixels a hair see-through, where the drawing's edge falls a little inside
// the last pixel at some sizes (1920x1080 among them). Such a sprite would
// count as see-through and be blended, or copied part by part, every time it
// is drawn: its edge is made opaque instead, so that it is a plain copy.
#include <cstdint>

namespace zb::sdl {

// Alpha at or above this on the outermost pixels counts as meant opaque.
constexpr uint32_t kNearlyOpaque = 240;

// When every pixel inside the outermost ring of the w x h ARGB pixels is
// opaque and every pixel of that ring nearly so, makes the ring opaque
// (colours as they are) and returns true; otherwise changes nothing.
bool SolidifyEdges(uint32_t* pixels, int w, int h);

} // namespace zb::sdl
