#pragma once
// Draws the world through an SDL_Renderer (frame step 9): black bars, the
// camera's background inside the viewport, then the frame's draw list.
#include "platform/backends/sdl/placed_copies.h"
#include "platform/backends/sdl/sprite_cache.h"
#include "platform/backends/sdl/text_cache.h"
#include "platform/render/dirty_rects.h"
#include "platform/render/draw_list.h"
#include "platform/render/drawn_frame.h"
#include "platform/render/render_backend.h"

#include <SDL.h>
#include <string>
#include <vector>

namespace zb::sdl {

struct RendererConfig {
    std::string spriteDir;
    std::string fontPath; // empty: no text labels
    bool atlas = true;
    std::string cacheDir{}; // rasterised sprites kept between runs; empty: none
    bool bakeTints = true;  // off: tints drawn by SDL itself (for comparing)
    // A window keeps its picture: Render draws only when the picture would
    // differ from the one drawn last, and composes what stayed the same
    // under the changed items from one texture (see DrawChanges).
    bool onlyChanges = false;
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
    // Draws `list` only when it differs from the list drawn last by this
    // call: the leading items the two share are kept in a texture of their
    // own and copied in one go, and only the items after them are drawn.
    // Behind a pop-up's dim (a see-through plain colour over the whole view)
    // the scene is drawn once with the dim and kept so while the dim stays:
    // what moves under it is not drawn again. On the software renderer,
    // over a picture made from the same texture, only the parts where the
    // items drawn anew were and are now are copied and drawn again (see
    // changedParts). False: nothing was drawn and the picture in the
    // renderer is still the last one.
    bool DrawChanges(const DrawList& list, Log& log);
    // Whether the last Render drew a new picture (to be presented).
    bool drew() const { return drew_; }
    // The parts of the output the last drawing changed, when it drew only
    // those over the picture before it (the software renderer, whose output
    // keeps its pixels); empty when it drew all of it. Only these need to be
    // sent to the screen.
    const std::vector<SDL_Rect>& changedParts() const { return parts_; }
    // The picture shown was lost or must be shown again (the window was
    // uncovered, resized, or took or lost the focus): the next Render draws
    // all of it.
    void Invalidate() {
        shown_.Forget();
        composed_ = false;
    }

    // While off, Render draws nothing; effects still run because a renderer
    // is attached (a screenshot run before its frame, a minimised window).
    void SetDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }

    struct Stats {
        size_t items = 0;
        size_t textureSwitches = 0;
        size_t textures = 0;
        size_t fromLayer = 0; // leading items copied from the kept layer
        size_t parts = 0;     // parts drawn again (0: the whole picture)
        long long partPixels = 0;
    };
    const Stats& stats() const { return stats_; }
    const DrawList& drawList() const { return list_; }
    const SpriteCache& sprites() const { return sprites_; }
    const PlacedCopies& placed() const { return placed_; }

private:
    // True when the sprites are now drawn for another window scale.
    bool UpdateRasterScale(const DrawList& list);
    void DrawItems(const DrawList& list, size_t from, size_t to, Log& log);
    void DrawBars(const DrawList& list, Log& log);
    void EndDraw(const DrawList& list);
    // Draws the items of `list` marked in `set` into the layer texture.
    bool BakeLayer(const DrawList& list, const std::vector<uint8_t>& set, int w, int h, Log& log);
    void PlanLayer(const DrawList& list, int w, int h);
    bool LayerHolds(const DrawList& list, int w, int h);
    bool FollowLayer(const DrawList& list, int w, int h);
    void DropLayer();
    // Draws the items outside the layer over it: only where they are and
    // were when the picture before was made the same way, else everywhere.
    void ComposeOverLayer(const DrawList& list, int w, int h, Log& log);
    bool PlanParts(const DrawList& list, int w, int h);
    void MakeSprites(const DrawList& list, Log& log);
    size_t TopDim(const DrawList& list, Log& log);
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
    PlacedCopies placed_; // software renderer: scaled and turned items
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
    bool onlyChanges_ = false;
    bool drew_ = false;
    DrawnFrame shown_; // what DrawChanges drew last
    // The items of the shown list marked in `layerSet_` (`layerCount_` of
    // them), with the bars and the background under them, drawn once.
    SDL_Texture* layer_ = nullptr;
    int layerW_ = 0, layerH_ = 0;
    std::vector<uint8_t> layerSet_;
    size_t layerCount_ = 0;
    // Scratch, kept for its memory: the items the layer could keep now and
    // last frame, and where the items drawn anew reach.
    std::vector<uint8_t> plan_, lastPlan_, prefix_, followed_;
    std::vector<Rect> fresh_;
    std::vector<SpriteCache::Want> wants_;
    bool frozen_ = false; // the layer ends with a dim: kept while it stays
    int layerAge_ = 0;    // frames drawn from it since it was made
    int bakeHold_ = 0;    // drawn frames to go before another is made
    // The output shows the layer with the items outside it drawn over it,
    // and those reach no further than `freshReach_`.
    bool composed_ = false;
    std::vector<Rect> freshReach_;
    DirtyRects dirty_;
    std::vector<SDL_Rect> parts_;
};

} // namespace zb::sdl
