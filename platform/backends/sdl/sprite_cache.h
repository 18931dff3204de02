#pragma once
// Sprites rasterised from their SVG files once per size and kept as textures.
// Small sprites share atlas pages, so that consecutive draws rarely switch
// textures (costly on OpenGL, above all on a software rasteriser); large ones
// (backgrounds, patients) get a texture of their own.
#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/backends/sdl/shelf_packer.h"

namespace zb {
class Log;
}

namespace zb::sdl {

// A rectangle of a sprite that is either fully opaque or partly see-through
// (fully transparent parts are left out), in the sprite's own pixels.
struct SpritePatch {
    SDL_Rect rect;
    bool opaque;
};

struct SpriteRegion {
    SDL_Texture* texture = nullptr;
    SDL_Rect src{};
    // Set for large sprites: copying the opaque parts without blending is
    // several times cheaper on the software renderer.
    std::vector<SpritePatch> patches;
    // Every pixel the same opaque colour (0xRRGGBB), e.g. the plain square
    // that dims the screen behind a pop-up: drawn as a filled rectangle.
    bool uniform = false;
    uint32_t colour = 0;
};

// The patches of an ARGB8888 surface, on a grid of `tile` pixels; rows of
// tiles with the same layout are merged.
std::vector<SpritePatch> FindPatches(const SDL_Surface* argb, int tile);

class SpriteCache {
public:
    // `atlas` off gives every sprite its own texture (for measuring).
    SpriteCache(SDL_Renderer* renderer, std::string spriteDir, bool atlas = true);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // `name` rasterised at w x h pixels, made on first use. A sprite that
    // cannot be drawn (missing, unreadable, not a plain file name) gives
    // nullptr and one error line in `log`, the first time only.
    const SpriteRegion* Get(std::string_view name, int w, int h, Log& log);
    // Drops every texture (the window scale changed).
    void Clear();

    size_t entries() const { return entries_.size(); }
    size_t textures() const { return pages_.size() + own_.size(); }

private:
    struct Key {
        std::string name;
        int w, h;
    };
    struct KeyRef {
        std::string_view name;
        int w, h;
    };
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return std::tie(a.w, a.h, a.name) < std::tie(b.w, b.h, b.name);
        }
    };
    struct Page {
        SDL_Texture* texture;
        ShelfPacker packer;
    };

    SDL_Surface* Rasterise(const std::string& name, int w, int h, std::string& error) const;
    bool Place(SDL_Surface* surface, SpriteRegion& out);

    SDL_Renderer* renderer_;
    std::string dir_;
    bool atlas_;
    int pageSize_ = 1024;
    std::map<Key, SpriteRegion, KeyLess> entries_;
    std::set<std::string, std::less<>> failed_;
    std::vector<Page> pages_;
    std::vector<SDL_Texture*> own_;
};

} // namespace zb::sdl
