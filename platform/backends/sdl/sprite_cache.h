#pragma once
// Sprites rasterised from their SVG files once per size and kept as textures.
// Small sprites share atlas pages, so that consecutive draws rarely switch
// textures (costly on OpenGL, above all on a software rasteriser); large ones
// (backgrounds, patients) get a texture of their own.
#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/backends/sdl/pixel_cache.h"
#include "platform/backends/sdl/shelf_packer.h"
#include "platform/backends/sdl/sprite_jobs.h"
#include "platform/backends/sdl/sprite_pixels.h"

namespace zb {
class Log;
}

namespace zb::sdl {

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
    bool opaque = false; // no pixel lets anything through
    // The cache's bookkeeping: a texture of its own (not an atlas page), its
    // bytes, and the frame it was last drawn in.
    bool owned = false;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
    // A copy with a tint baked in (software renderer; see
    // SdlRenderer::TintedCopy) and that tint, RGBA.
    mutable SDL_Texture* tinted = nullptr;
    mutable uint32_t tintedWith = 0;
};

class SpriteCache {
public:
    // `atlas` off gives every sprite its own texture (for measuring).
    SpriteCache(SDL_Renderer* renderer, std::string spriteDir, bool atlas = true);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Where rasterised sprites are kept between runs (see PixelCache); empty
    // keeps none. Takes effect for the sprites made from then on.
    void SetDiskCache(const std::string& dir);

    // `name` rasterised at w x h pixels, made on first use (loaded from the
    // disk cache when it has it). A sprite that cannot be drawn (missing,
    // unreadable, not a plain file name) gives nullptr and one error line in
    // `log`, the first time only.
    const SpriteRegion* Get(std::string_view name, int w, int h, Log& log);
    struct Want {
        std::string_view name;
        int w, h;
    };
    // Makes the sprites of `wants` that are not made yet, as Get would;
    // those to be drawn from their SVG are drawn side by side on several
    // threads (a first start has dozens to draw for its first frame). What
    // cannot be made is left for Get to report.
    void MakeAll(const std::vector<Want>& wants, Log& log);
    // Drops every texture (the window scale changed, another scene began).
    void Clear();
    // Called after each drawn frame: sprites with a texture of their own that
    // have not been drawn for kUnusedFrames go, when the disk cache can give
    // them back cheaply.
    void EndFrame();
    static constexpr uint64_t kUnusedFrames = 300;

    size_t entries() const { return entries_.size(); }
    size_t textures() const;
    // Bytes of pixels held in textures.
    size_t textureBytes() const { return textureBytes_; }
    // Sprites made so far: drawn from their SVG, loaded from the disk, and
    // plain squares (see MakePlain).
    struct Made {
        size_t rasterised = 0, loaded = 0, plain = 0;
    };
    const Made& made() const { return made_; }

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
            // Names compared as views: a string and a string_view in one
            // tuple comparison is more than every compiler's library takes.
            using View = std::tuple<int, int, std::string_view>;
            return View(a.w, a.h, a.name) < View(b.w, b.h, b.name);
        }
    };
    struct Page {
        SDL_Texture* texture;
        ShelfPacker packer;
    };

    bool Make(const std::string& name, int w, int h, SpriteRegion& out, std::string& error);
    // Draws `data` (an SVG when `svg`, else a picture file) at w x h pixels;
    // touches nothing of the cache, so that several can run at once.
    void ReportDiskProblems(Log& log);
    static bool Rasterise(const std::string& data, bool svg, int w, int h, SpritePixels& out,
                          std::string& error);
    // The jobs of `wants` that need the rasteriser: the rest (plain squares,
    // sprites on disk) are made on the spot.
    std::vector<SpriteJob> Sort(const std::vector<Want>& wants);
    // Keeps freshly drawn pixels: on disk (when `store`: those drawn from
    // SVG and not kept there yet), then in a texture.
    bool Keep(const std::string& data, bool store, SpritePixels& pixels, SpriteRegion& region,
              std::string& error);
    // A sprite that is one plain opaque square, made without rasterising.
    bool MakePlain(std::string_view data, SpriteRegion& region);
    // The sprite from the disk cache, when it has it.
    bool LoadKept(std::string_view content, int w, int h, SpriteRegion& out);
    // A kept sprite read from disk straight into a texture of its own.
    bool LoadStraight(PixelCache::Entry& entry, int w, int h, SpriteRegion& out);
    bool Place(const SpritePixels& pixels, SpriteRegion& out);
    static void Describe(SpritePixels& pixels, SpriteRegion& region);

    SDL_Renderer* renderer_;
    std::string dir_;
    bool atlas_;
    bool software_ = false;
    Uint32 opaqueFormat_ = SDL_PIXELFORMAT_ARGB8888;
    int pageSize_ = 1024;
    std::map<Key, SpriteRegion, KeyLess> entries_;
    std::set<std::string, std::less<>> failed_;
    std::vector<Page> pages_;
    size_t textureBytes_ = 0;
    uint64_t frame_ = 0;
    std::unique_ptr<PixelCache> disk_;
    bool diskReported_ = false;
    Made made_;
    int trimIn_ = 0; // frames until the drawing threads' memory goes back
};

} // namespace zb::sdl
