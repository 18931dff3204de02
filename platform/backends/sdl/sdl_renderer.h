#pragma once
// Draws the world through an SDL_Renderer (frame step 9): black bars, the
// camera's background inside the viewport, then the frame's draw list.
#include "platform/backends/sdl/sprite_cache.h"
#include "platform/backends/sdl/text_cache.h"
#include "platform/render/draw_list.h"
#include "platform/render/render_backend.h"

#include <SDL.h>
#include <string>

namespace zb::sdl {

struct RendererConfig {
    std::string spriteDir;
    std::string fontPath; // empty: no text labels
    bool atlas = true;
    std::string cacheDir{}; // rasterised sprites kept between runs; empty: none
    bool bakeTints = true;  // off: tints drawn by SDL itself (for comparing)
};

class SdlRenderer : public RenderBackend {
public:
    SdlRenderer(SDL_Renderer* renderer, RendererConfig config);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void Render(World& world) override;
    // Draws a list built elsewhere (tests leave items out of it).
    void Draw(const DrawList& list, Log& log);

    // While off, Render draws nothing; effects still run because a renderer
    // is attached (a screenshot run before its frame, a minimised window).
    void SetDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }

    struct Stats {
        size_t items = 0;
        size_t textureSwitches = 0;
        size_t textures = 0;
    };
    const Stats& stats() const { return stats_; }
    const DrawList& drawList() const { return list_; }
    const SpriteCache& sprites() const { return sprites_; }

private:
    void UpdateRasterScale(const DrawList& list);
    void ForgetOtherScenes(World& world);
    void DrawOne(const DrawItem& item, Log& log);
    bool CoversView(const DrawItem& item, Log& log);
    SDL_Texture* TintedCopy(const DrawItem& item, const SpriteRegion& region);
    void Blit(const DrawItem& item, SDL_Texture* texture, SDL_Rect src,
              const std::vector<SpritePatch>* patches = nullptr);
    void FillUniform(const DrawItem& item, uint32_t rgb);
    void UseTexture(SDL_Texture* t);
    // The viewport in whole pixels.
    SDL_Rect ViewRect() const;

    SDL_Renderer* renderer_;
    bool software_ = false;
    bool bakeTints_ = true;
    SpriteCache sprites_;
    TextCache texts_;
    SDL_Texture* white_ = nullptr;
    DrawList list_;
    const DrawList* drawn_ = &list_; // the list being drawn
    bool drawing_ = true;
    // Sprites are rasterised for one window scale; after a resize the old
    // textures are stretched until the size has settled.
    float rasterScale_ = 0, pendingScale_ = 0;
    int settledFrames_ = 0;
    // Textures are kept for the scene that drew them only.
    int scene_ = -2;
    bool clipping_ = false;
    SDL_Texture* lastTexture_ = nullptr;
    Stats stats_;
};

} // namespace zb::sdl
