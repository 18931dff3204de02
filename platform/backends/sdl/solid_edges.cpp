/*
 * Makes a sprite's almost opaque border fully opaque, walking the ring twice: the first walk only
 * tests, the second writes once the interior has passed too.
 */
#include "platform/backends/sdl/solid_edges.h"

#include <cstddef>

namespace zb::sdl {

bool SolidifyEdges(uint32_t* pixels, int w, int h) {
    if (!pixels || w < 3 || h < 3) return false;
    auto at = [&](int x, int y) -> uint32_t& { return pixels[static_cast<size_t>(y) * w + x]; };
    // The ring first: most sprites fail here at once.
    bool faint = false;
    auto ring = [&](auto&& visit) {
        for (int x = 0; x < w; ++x) {
            if (!visit(at(x, 0)) || !visit(at(x, h - 1))) return false;
        }
        // The corners were visited with the top and bottom rows.
        for (int y = 1; y + 1 < h; ++y) {
            if (!visit(at(0, y)) || !visit(at(w - 1, y))) return false;
        }
        return true;
    };
    if (!ring([&](uint32_t p) {
            // Alpha 240 to 254 passes and sets faint; 239 ends the walk.
            faint |= p >> 24 != 255;
            return p >> 24 >= kNearlyOpaque;
        }) ||
        !faint)
        return false;
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x)
            if (at(x, y) >> 24 != 255) return false;
    ring([](uint32_t& p) {
        // Only alpha bits change: 0xF0102030 becomes 0xFF102030.
        p |= 0xff000000u;
        return true;
    });
    return true;
}

} // namespace zb::sdl
