#pragma once
// A sprite rasterised for one size: ARGB8888 pixels, rows packed, with what
// the renderer learns from them once (see SpriteRegion).
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace zb::sdl {

// A rectangle of a sprite that is either fully opaque or partly see-through
// (fully transparent parts are left out), in the sprite's own pixels.
struct SpritePatch {
    SDL_Rect rect;
    bool opaque;
};

struct SpritePixels {
    int w = 0, h = 0;
    std::unique_ptr<uint32_t[]> pixels; // w * h
    std::vector<SpritePatch> patches;   // large sprites only
    bool opaque = false;                // no pixel lets anything through
    bool uniform = false;               // every pixel the same opaque colour
    uint32_t colour = 0;                // that colour, 0xRRGGBB

    // Room for w x h pixels, left as they are.
    void Allocate(int width, int height);
    // Copies an ARGB8888 surface.
    bool CopyFrom(const SDL_Surface* argb);
    // Fills in `patches` (for large sprites), `opaque` and `uniform` from
    // the pixels.
    void Describe();
};

// The patches of ARGB pixels on a grid of `tile` pixels; rows of tiles with
// the same layout are merged.
std::vector<SpritePatch> FindPatches(const uint32_t* pixels, int w, int h, int tile);

} // namespace zb::sdl
