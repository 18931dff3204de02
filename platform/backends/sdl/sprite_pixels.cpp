#include "platform/backends/sdl/sprite_pixels.h"

#include "platform/backends/sdl/solid_edges.h"

#include <algorithm>
#include <cstring>

namespace zb::sdl {

namespace {

// Below this size a sprite is blended in one go.
constexpr int kPatchMinSide = 128;
constexpr int kPatchTile = 8;

} // namespace

void SpritePixels::Allocate(int width, int height) {
    w = width;
    h = height;
    pixels.reset(new uint32_t[static_cast<size_t>(w) * static_cast<size_t>(h)]);
    patches.clear();
    opaque = uniform = false;
    colour = 0;
}

bool SpritePixels::CopyFrom(const SDL_Surface* s) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888 || s->w <= 0 || s->h <= 0) return false;
    Allocate(s->w, s->h);
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.get() + static_cast<size_t>(y) * w,
                    static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    static_cast<size_t>(w) * 4);
    return true;
}

void SpritePixels::Describe() {
    SolidifyEdges(pixels.get(), w, h);
    patches.clear();
    if (w >= kPatchMinSide && h >= kPatchMinSide)
        patches = FindPatches(pixels.get(), w, h, kPatchTile);
    const uint32_t first = pixels[0];
    const uint32_t* begin = pixels.get();
    const uint32_t* end = begin + static_cast<size_t>(w) * h;
    opaque = std::all_of(begin, end, [](uint32_t p) { return p >> 24 == 255; });
    uniform = opaque && std::all_of(begin, end, [first](uint32_t p) { return p == first; });
    colour = uniform ? first & 0xffffff : 0;
}

std::vector<SpritePatch> FindPatches(const uint32_t* pixels, int w, int h, int tile) {
    std::vector<SpritePatch> out;
    const int cols = (w + tile - 1) / tile, rows = (h + tile - 1) / tile;
    // 0 empty, 1 opaque, 2 mixed, per tile.
    std::vector<uint8_t> kind(static_cast<size_t>(cols) * rows, 0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* px = pixels + static_cast<size_t>(y) * w;
        for (int c = 0; c < cols; ++c) {
            uint8_t& k = kind[static_cast<size_t>(y / tile) * cols + c];
            if (k == 2) continue;
            const int x1 = std::min(w, (c + 1) * tile);
            for (int x = c * tile; x < x1; ++x) {
                uint32_t a = px[x] >> 24;
                uint8_t here = a == 255 ? 1 : a == 0 ? 0 : 2;
                bool first = y % tile == 0 && x == c * tile;
                if (first)
                    k = here;
                else if (k != here)
                    k = 2;
                if (k == 2) break;
            }
        }
    }
    // Runs of one kind along each row of tiles; a row laid out like the one
    // above it extends those patches downwards.
    std::vector<SpritePatch> previous;
    std::vector<size_t> previousAt;
    for (int r = 0; r < rows; ++r) {
        std::vector<SpritePatch> runs;
        const int y0 = r * tile, th = std::min(h, y0 + tile) - y0;
        for (int c = 0; c < cols;) {
            uint8_t k = kind[static_cast<size_t>(r) * cols + c];
            int c1 = c + 1;
            while (c1 < cols && kind[static_cast<size_t>(r) * cols + c1] == k)
                ++c1;
            if (k != 0)
                runs.push_back({{c * tile, y0, std::min(w, c1 * tile) - c * tile, th}, k == 1});
            c = c1;
        }
        bool same = runs.size() == previous.size();
        for (size_t i = 0; same && i < runs.size(); ++i)
            same = runs[i].rect.x == previous[i].rect.x && runs[i].rect.w == previous[i].rect.w &&
                   runs[i].opaque == previous[i].opaque;
        if (same && !runs.empty()) {
            for (size_t i : previousAt)
                out[i].rect.h += th;
            continue;
        }
        previous = runs;
        previousAt.clear();
        for (const SpritePatch& p : runs) {
            previousAt.push_back(out.size());
            out.push_back(p);
        }
    }
    return out;
}

} // namespace zb::sdl
