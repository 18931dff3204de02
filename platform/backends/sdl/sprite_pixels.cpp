/*
 * Turns a decoded SDL surface into tightly packed ARGB pixels and works out which parts of it can
 * be drawn without blending. CopyFrom sizes the buffer through Allocate, which also drops what was
 * known of earlier pixels, so Describe has to run again after each copy. Describe hands the pixels
 * to SolidifyEdges first, so that patches and flags match what is finally drawn. FindPatches keeps
 * no state: it sorts tiles by their alpha, then joins them into rectangles.
 */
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
    const bool swap = s && s->format->format == SDL_PIXELFORMAT_ABGR8888;
    // A null surface, which a failed conversion hands over, is refused before Allocate, so the old
    // contents stay.
    if (!s || (!swap && s->format->format != SDL_PIXELFORMAT_ARGB8888) || s->w <= 0 || s->h <= 0)
        return false;
    Allocate(s->w, s->h);
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes and may exceed w * 4, so rows are stepped in bytes and copied one
        // by one.
        const auto* from =
            static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        uint32_t* to = pixels.get() + static_cast<size_t>(y) * w;
        if (!swap) {
            std::memcpy(to, from, static_cast<size_t>(w) * 4);
            continue;
        }
        // Red and blue trade places: a loop the compiler vectorises, a
        // fraction of a general format conversion.
        for (int x = 0; x < w; ++x) {
            uint32_t p;
            std::memcpy(&p, from + static_cast<size_t>(x) * 4, 4);
            // Alpha and green stay put: 0x80112233 becomes 0x80332211.
            to[x] = (p & 0xff00ff00u) | (p & 0xffu) << 16 | (p >> 16 & 0xffu);
        }
    }
    return true;
}

// Needs at least one pixel, as the first is read unchecked.
void SpritePixels::Describe() {
    SolidifyEdges(pixels.get(), w, h);
    patches.clear();
    if (w >= kPatchMinSide && h >= kPatchMinSide)
        patches = FindPatches(pixels.get(), w, h, kPatchTile);
    // One pass, without early exits, which the compiler vectorises.
    const uint32_t first = pixels[0];
    const uint32_t* px = pixels.get();
    const size_t n = static_cast<size_t>(w) * h;
    // One alpha below 255 clears a bit in the top byte of the AND; one pixel unlike the first
    // leaves a bit set in differ.
    uint32_t alphas = 0xffffffffu, differ = 0;
    for (size_t i = 0; i < n; ++i) {
        alphas &= px[i];
        differ |= px[i] ^ first;
    }
    opaque = alphas >> 24 == 255;
    uniform = opaque && differ == 0;
    colour = uniform ? first & 0xffffff : 0;
}

std::vector<SpritePatch> FindPatches(const uint32_t* pixels, int w, int h, int tile) {
    std::vector<SpritePatch> out;
    // Rounded up so that a partial tile counts: 130 pixels in tiles of 8 make 17 columns, the last
    // 2 wide.
    const int cols = (w + tile - 1) / tile, rows = (h + tile - 1) / tile;
    // 0 empty, 1 opaque, 2 mixed, per tile.
    std::vector<uint8_t> kind(static_cast<size_t>(cols) * rows, 0);
    // A tile is opaque when the AND of its pixels' alphas is 255, empty
    // when their OR is 0.
    std::vector<uint32_t> all(static_cast<size_t>(cols)), any(static_cast<size_t>(cols));
    for (int r = 0; r < rows; ++r) {
        std::fill(all.begin(), all.end(), 0xffffffffu);
        std::fill(any.begin(), any.end(), 0u);
        const int y1 = std::min(h, (r + 1) * tile);
        for (int y = r * tile; y < y1; ++y) {
            const uint32_t* px = pixels + static_cast<size_t>(y) * w;
            for (int c = 0; c < cols; ++c) {
                const int x0 = c * tile, x1 = std::min(w, x0 + tile);
                uint32_t a = all[static_cast<size_t>(c)], o = any[static_cast<size_t>(c)];
                for (int x = x0; x < x1; ++x) {
                    a &= px[x];
                    o |= px[x];
                }
                all[static_cast<size_t>(c)] = a;
                any[static_cast<size_t>(c)] = o;
            }
        }
        for (int c = 0; c < cols; ++c)
            kind[static_cast<size_t>(r) * cols + c] = all[static_cast<size_t>(c)] >> 24 == 255 ? 1
                                                      : any[static_cast<size_t>(c)] >> 24 == 0 ? 0
                                                                                               : 2;
    }
    // Runs of one kind along each row of tiles; a row laid out like the one
    // above it extends those patches downwards.
    std::vector<SpritePatch> previous;
    // Indexes into out, not pointers, because push_back may move its elements.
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
        // The whole row must match in position, width and opacity; a single differing run starts
        // new patches for all of them.
        bool same = runs.size() == previous.size();
        for (size_t i = 0; same && i < runs.size(); ++i)
            same = runs[i].rect.x == previous[i].rect.x && runs[i].rect.w == previous[i].rect.w &&
                   runs[i].opaque == previous[i].opaque;
        if (same && !runs.empty()) {
            // The last row of tiles may be shorter: at height 130, sixteen rows of 8 and one of 2
            // add up to 130.
            for (size_t i : previousAt)
                out[i].rect.h += th;
            continue;
        }
        // An empty row is remembered too, so patches never stretch across a transparent gap to an
        // equal row below it.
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
