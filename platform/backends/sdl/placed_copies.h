#pragma once
// Sprites drawn scaled or turned on SDL's software renderer: the placed
// sprite is drawn into a copy of the size it covers (see DrawPlaced) and
// the copy blended 1:1, which SDL does with its plain, fastest blend. A copy
// is kept while its item is drawn the same way frame after frame (a tool
// held still, a shrunken piece), moved by whole pixels or not at all, and
// its texture is reused for other items once it is not.
#include "platform/backends/sdl/placed_pixels.h"

#include <SDL.h>
#include <cstdint>
#include <vector>

namespace zb::sdl {

class PlacedCopies {
public:
    explicit PlacedCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~PlacedCopies();
    PlacedCopies(const PlacedCopies&) = delete;
    PlacedCopies& operator=(const PlacedCopies&) = delete;

    // Draws `src` of `texture` placed as `p` (target pixels), tinted
    // (0xRRGGBBAA), within the renderer's viewport and clip. False when the
    // texture cannot be read (not a streaming ARGB8888 or RGB888 one) or no
    // copy can be made: nothing was drawn. The source texture's pixels must
    // stay as they are while it exists: copies are known by the texture.
    bool Draw(SDL_Texture* texture, const SDL_Rect& src, const Placement& p, uint32_t tint);
    // After each drawn frame: copies not drawn for a few frames go.
    void EndFrame();
    // Drops every copy (the sprites they were made from go).
    void Clear();

    // Items drawn through a copy, and copies made for them, in all.
    struct Stats {
        size_t drawn = 0, made = 0;
    };
    const Stats& stats() const { return stats_; }
    size_t bytes() const { return bytes_; } // the copies' textures

private:
    struct Key {
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
        uint32_t tint = 0;
        Placement placed; // relative to the box's top-left pixel
        int w = 0, h = 0; // the box's size
        bool operator==(const Key& o) const {
            return texture == o.texture && src.x == o.src.x && src.y == o.src.y &&
                   src.w == o.src.w && src.h == o.src.h && tint == o.tint && placed == o.placed &&
                   w == o.w && h == o.h;
        }
    };
    struct Copy {
        SDL_Texture* texture = nullptr;
        int capW = 0, capH = 0;
        Key key;
        uint64_t lastUsed = 0;
    };
    Copy* Find(const Key& key);
    Copy* Room(int w, int h);
    bool Make(Copy& copy, const Key& key, const PixelBox& box);

    SDL_Renderer* renderer_;
    std::vector<Copy> copies_;
    uint64_t frame_ = 1;
    size_t bytes_ = 0;
    Stats stats_;
};

} // namespace zb::sdl
