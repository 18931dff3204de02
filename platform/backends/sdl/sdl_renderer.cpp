#include "platform/backends/sdl/sdl_renderer.h"

#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/log.h"

#include <algorithm>
#include <cmath>

namespace zb::sdl {

namespace {

constexpr int kSettleFrames = 10;
constexpr int kMaxRaster = PixelCache::kMaxSide;
// Fewer unchanged items than this are drawn as they are: copying the layer
// costs about as much as drawing one screen-sized sprite.
constexpr size_t kLayerItems = 2;
// A layer dropped within this many frames of being made holds off the next
// one for kLayerHold frames.
constexpr int kLayerShortLife = 4, kLayerHold = 60;

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

uint32_t Rgba(const Color& c) {
    return uint32_t{Byte(c.r)} << 24 | uint32_t{Byte(c.g)} << 16 | uint32_t{Byte(c.b)} << 8 |
           Byte(c.a);
}

// Drawn much larger than authored (a pop-up growing, a close-up), a sprite
// is rasterised at 2x or 4x so that it stays sharp.
int DetailLevel(const DrawItem& item, float scale) {
    float rx = item.refSize.x > 0 ? item.size.x / (item.refSize.x * scale) : 1;
    float ry = item.refSize.y > 0 ? item.size.y / (item.refSize.y * scale) : 1;
    float ratio = std::max(rx, ry);
    return ratio > 2.8f ? 4 : ratio > 1.4f ? 2 : 1;
}

// Whether an item can show inside the viewport at all (a turned item is
// taken at its widest).
bool MayShow(const DrawItem& item, const Rect& v) {
    float r = item.angle == 0
                  ? 0
                  : 0.5f * std::sqrt(item.size.x * item.size.x + item.size.y * item.size.y);
    float hw = item.angle == 0 ? item.size.x / 2 : r, hh = item.angle == 0 ? item.size.y / 2 : r;
    return item.center.x + hw >= v.x && item.center.x - hw <= v.x + v.w &&
           item.center.y + hh >= v.y && item.center.y - hh <= v.y + v.h;
}

// Whether Blit draws `item` from `src` other than 1:1 and upright (as in
// Blit: within a pixel of the raster size counts as 1:1).
bool Reshaped(const DrawItem& item, const SDL_Rect& src) {
    const bool oneToOne = std::fabs(item.size.x - static_cast<float>(src.w)) < 1 &&
                          std::fabs(item.size.y - static_cast<float>(src.h)) < 1 && src.w > 1;
    return !oneToOne || std::fabs(item.angle) >= 0.01f || item.flipX || item.flipY;
}

int RasterSide(float ref, float scale, int level) {
    return std::clamp(static_cast<int>(std::ceil(ref * scale * level - 0.01f)), 1, kMaxRaster);
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, RendererConfig config)
    : renderer_(renderer), sprites_(renderer, config.spriteDir, config.atlas),
      texts_(renderer, config.fontPath), placed_(renderer) {
    sprites_.SetDiskCache(config.cacheDir);
    texts_.SetDiskCache(config.cacheDir);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    bakeTints_ = config.bakeTints;
    onlyChanges_ = config.onlyChanges;
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        Uint32 pixel = 0xffffffff;
        SDL_UpdateTexture(white_, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
}

SdlRenderer::~SdlRenderer() {
    DropLayer();
    if (white_) SDL_DestroyTexture(white_);
}

bool SdlRenderer::UpdateRasterScale(const DrawList& list) {
    // The software renderer scales a sprite drawn at any other size than
    // its own through temporary copies, every frame: there sprites are made
    // at the window's own scale, so that drawn as authored they are plain
    // copies. Elsewhere scaling is free, and sizes go in steps so that a
    // window resized by a few pixels keeps its sprites.
    const float now = software_ ? list.windowScale : PixelCache::RoundScale(list.windowScale);
    if (rasterScale_ <= 0) {
        rasterScale_ = now;
    } else if (now != rasterScale_) {
        if (now != pendingScale_) {
            pendingScale_ = now;
            settledFrames_ = 0;
        } else if (++settledFrames_ >= kSettleFrames) {
            placed_.Clear();
            sprites_.Clear();
            texts_.Clear();
            rasterScale_ = now;
            return true;
        }
    }
    return false;
}

SDL_Rect SdlRenderer::ViewRect() const {
    const Rect& v = drawn_->viewport;
    int x0 = static_cast<int>(std::lround(v.x)), y0 = static_cast<int>(std::lround(v.y));
    int x1 = static_cast<int>(std::lround(v.x + v.w)),
        y1 = static_cast<int>(std::lround(v.y + v.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderer::UseTexture(SDL_Texture* t) {
    if (t != lastTexture_) ++stats_.textureSwitches;
    lastTexture_ = t;
}

// A new scene draws other sprites: the old scene's textures go (the disk
// cache makes any that come back cheap), so that memory holds what the
// current scene draws and no more.
void SdlRenderer::ForgetOtherScenes(World& world) {
    const int scene = world.scenes().activeSceneIndex();
    if (scene == scene_) return;
    if (scene_ != -2) {
        placed_.Clear();
        sprites_.Clear();
        texts_.Clear();
    }
    scene_ = scene;
}

void SdlRenderer::Render(World& world) {
    drew_ = false;
    parts_.clear();
    if (!drawing_) {
        // Nothing reaches the screen meanwhile (a minimised window).
        Invalidate();
        return;
    }
    ForgetOtherScenes(world);
    BuildDrawList(world, list_);
    if (onlyChanges_) {
        drew_ = DrawChanges(list_, world.log());
        return;
    }
    Draw(list_, world.log());
    drew_ = true;
}

// The sprites the list shows and that are not made yet, made in one go (see
// SpriteCache::MakeAll), rather than one by one as they are drawn.
void SdlRenderer::MakeSprites(const DrawList& list, Log& log) {
    wants_.clear();
    for (const DrawItem& item : list.items) {
        if (item.kind != DrawItem::Kind::Sprite || (item.clip && !MayShow(item, list.viewport)) ||
            item.color.a * 255 < 0.5f || item.fill <= 0)
            continue;
        const int level = DetailLevel(item, rasterScale_);
        wants_.push_back({item.name, RasterSide(item.refSize.x, rasterScale_, level),
                          RasterSide(item.refSize.y, rasterScale_, level)});
    }
    sprites_.MakeAll(wants_, log);
}

void SdlRenderer::Draw(const DrawList& list, Log& log) {
    drawn_ = &list;
    parts_.clear();
    composed_ = false;
    UpdateRasterScale(list);
    MakeSprites(list, log);
    stats_ = {};
    lastTexture_ = nullptr;
    DrawBars(list, log);
    DrawItems(list, 0, list.items.size(), log);
    EndDraw(list);
}

bool SdlRenderer::DrawChanges(const DrawList& list, Log& log) {
    drawn_ = &list;
    parts_.clear();
    // Sharper sprites for a settled window size: the same list, another
    // picture.
    if (UpdateRasterScale(list)) {
        shown_.Forget();
        DropLayer();
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    const size_t n = list.items.size();
    // Behind a pop-up's dim the scene stands still: it is drawn once, with
    // the dim, and kept while the dim stays as it is.
    const size_t dim = TopDim(list, log);
    const bool keepFrozen = dim > 0 && layer_ && frozen_ && layerSet_.size() == n &&
                            layerCount_ == dim && layerW_ == w && layerH_ == h &&
                            shown_.SameAt(list, dim - 1, w, h);
    if ((keepFrozen && shown_.SameFrom(list, dim - 1, w, h)) || shown_.Same(list, w, h)) {
        drawn_ = &list_;
        return false;
    }
    MakeSprites(list, log);
    stats_ = {};
    lastTexture_ = nullptr;
    if (dim > 0 && !keepFrozen) {
        DropLayer();
        plan_.assign(n, 0);
        std::fill(plan_.begin(), plan_.begin() + static_cast<std::ptrdiff_t>(dim), 1);
        frozen_ = BakeLayer(list, plan_, w, h, log);
    } else if (dim == 0 && !(layer_ && !frozen_ && LayerHolds(list, w, h))) {
        // A layer that lasted a few frames only (things taking turns to
        // move) cost more than it saved: none for a while.
        if (layer_ && layerAge_ < kLayerShortLife) bakeHold_ = kLayerHold;
        DropLayer();
        // What stays the same now, kept once the same things stay the same
        // two frames running (a thing crossing the screen changes that every
        // frame, and a layer baked for one frame only is wasted work).
        PlanLayer(list, w, h);
        size_t kept = 0;
        for (uint8_t k : plan_)
            kept += k;
        const size_t same = shown_.SamePrefix(list, w, h);
        if (bakeHold_ == 0 && kept >= kLayerItems && plan_ == lastPlan_) {
            BakeLayer(list, plan_, w, h, log);
        } else if (bakeHold_ == 0 && same >= kLayerItems) {
            // Meanwhile the items before the first change: nothing drawn
            // anew ever lies under them.
            prefix_.assign(n, 0);
            std::fill(prefix_.begin(), prefix_.begin() + static_cast<std::ptrdiff_t>(same), 1);
            BakeLayer(list, prefix_, w, h, log);
        }
        lastPlan_ = plan_;
    } else if (dim == 0 && bakeHold_ == 0) {
        // The layer holds but may keep far less than could be kept now (it
        // was made of the items before a change that has since stopped): a
        // fuller one is made once the same fuller plan holds two frames.
        PlanLayer(list, w, h);
        size_t kept = 0;
        for (uint8_t k : plan_)
            kept += k;
        if (kept >= layerCount_ + kLayerItems && plan_ == lastPlan_) {
            DropLayer();
            BakeLayer(list, plan_, w, h, log);
        }
        lastPlan_ = plan_;
    }
    if (bakeHold_ > 0) --bakeHold_;
    if (layer_) {
        ComposeOverLayer(list, w, h, log);
    } else {
        composed_ = false;
        DrawBars(list, log);
        DrawItems(list, 0, n, log);
    }
    EndDraw(list);
    shown_.Remember(list, w, h);
    return true;
}

namespace {

// Where an item may leave pixels, a little generously (filtering, turns).
Rect Reach(const DrawItem& item) {
    const float r = item.angle == 0
                        ? 0
                        : 0.5f * std::sqrt(item.size.x * item.size.x + item.size.y * item.size.y);
    const float hw = (item.angle == 0 ? item.size.x / 2 : r) + 2;
    const float hh = (item.angle == 0 ? item.size.y / 2 : r) + 2;
    return {item.center.x - hw, item.center.y - hh, 2 * hw, 2 * hh};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

// An item may be kept in the layer, under everything drawn anew, when it is
// as it was shown and nothing drawn anew before it reaches where it draws
// (drawn later from the layer, it would otherwise end up beneath that).
// The items drawn anew are checked one by one against each kept item that
// follows them.
void SdlRenderer::PlanLayer(const DrawList& list, int w, int h) {
    const size_t n = list.items.size();
    plan_.assign(n, 0);
    fresh_.clear();
    for (size_t i = 0; i < n; ++i) {
        const Rect reach = Reach(list.items[i]);
        bool keep = shown_.SameAt(list, i, w, h);
        for (size_t j = 0; keep && j < fresh_.size(); ++j)
            keep = !Overlap(reach, fresh_[j]);
        if (keep)
            plan_[i] = 1;
        else
            fresh_.push_back(reach);
    }
}

// Whether the layer still shows its items as they are now, under the items
// drawn anew, in their order.
bool SdlRenderer::LayerHolds(const DrawList& list, int w, int h) {
    const size_t n = list.items.size();
    if (layerW_ != w || layerH_ != h) return false;
    // Items come and go (particles): the kept ones are found again further
    // on, in the same order, and checked as they are found.
    const bool followed = layerSet_.size() != n;
    if (followed && !FollowLayer(list, w, h)) return false;
    fresh_.clear();
    for (size_t i = 0; i < n; ++i) {
        const Rect reach = Reach(list.items[i]);
        if (!layerSet_[i]) {
            fresh_.push_back(reach);
            continue;
        }
        if (!followed && !shown_.SameAt(list, i, w, h)) return false;
        for (const Rect& r : fresh_)
            if (Overlap(reach, r)) return false;
    }
    return true;
}

// Marks in `list` the items kept in the layer, matched in order to the
// shown ones they are the same as; the items between them are drawn anew.
bool SdlRenderer::FollowLayer(const DrawList& list, int w, int h) {
    const size_t n = list.items.size();
    if (layerSet_.size() != shown_.size()) return false;
    followed_.assign(n, 0);
    size_t i = 0;
    for (size_t shown = 0; shown < layerSet_.size(); ++shown) {
        if (!layerSet_[shown]) continue;
        while (i < n && !shown_.SameAs(list, i, shown, w, h))
            ++i;
        if (i == n) return false;
        followed_[i++] = 1;
    }
    layerSet_.swap(followed_);
    return true;
}

// The software renderer draws into memory that keeps its pixels: when the
// output shows this layer with the items outside it drawn over it, only the
// parts where those items were and are now are copied from the layer and
// drawn again. The parts never cut through an item (see DirtyRects), so the
// items are drawn as in a full picture, pixel for pixel. Another renderer
// (a GPU's, the browser's) may hand back any old buffer: there all of it is
// drawn.
void SdlRenderer::ComposeOverLayer(const DrawList& list, int w, int h, Log& log) {
    const size_t n = list.items.size();
    const bool partly = PlanParts(list, w, h);
    ++layerAge_;
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    if (partly) {
        for (const SDL_Rect& r : parts_)
            SDL_RenderCopy(renderer_, layer_, &r, &r);
    } else {
        SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    }
    stats_.fromLayer = layerCount_;
    for (size_t i = 0; i < n; ++i)
        if (!layerSet_[i]) DrawOne(list.items[i], log);
    composed_ = true;
}

// The parts to draw again, in `parts_`; false when all of it is drawn.
bool SdlRenderer::PlanParts(const DrawList& list, int w, int h) {
    // A layer made this frame may differ from the picture shown outside
    // what moved (things that stopped are in it now): drawn whole once.
    const bool over = software_ && composed_ && layerAge_ > 0;
    dirty_.Clear();
    if (over)
        for (const Rect& r : freshReach_)
            dirty_.Add(r, w, h);
    freshReach_.clear();
    for (size_t i = 0; i < list.items.size(); ++i)
        if (!layerSet_[i]) {
            freshReach_.push_back(Reach(list.items[i]));
            if (over) dirty_.Add(freshReach_.back(), w, h);
        }
    if (!over) return false;
    dirty_.Merge();
    // Past half the output one copy of all of it costs no more.
    if (dirty_.area() * 2 > static_cast<long long>(w) * h) return false;
    for (const PixelRect& r : dirty_.rects())
        parts_.push_back({r.x, r.y, r.w, r.h});
    stats_.parts = parts_.size();
    stats_.partPixels = dirty_.area();
    return true;
}

// The layer has the window's own pixel format, so that drawing into it
// blends exactly as drawing into the window does, and copying it out is a
// plain copy.
bool SdlRenderer::BakeLayer(const DrawList& list, const std::vector<uint8_t>& set, int w, int h,
                            Log& log) {
    if (!layer_) {
        if (!SDL_RenderTargetSupported(renderer_)) return false;
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
        if (format == SDL_PIXELFORMAT_UNKNOWN) format = SDL_PIXELFORMAT_ARGB8888;
        layer_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!layer_) return false;
        SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(layer_, SDL_ScaleModeNearest);
        layerW_ = w;
        layerH_ = h;
    }
    if (SDL_SetRenderTarget(renderer_, layer_) != 0) {
        DropLayer();
        return false;
    }
    DrawBars(list, log);
    layerCount_ = 0;
    for (size_t i = 0; i < list.items.size(); ++i)
        if (set[i]) {
            DrawOne(list.items[i], log);
            ++layerCount_;
        }
    SDL_SetRenderTarget(renderer_, nullptr);
    lastTexture_ = nullptr;
    layerSet_ = set;
    layerAge_ = 0;
    composed_ = false;
    return true;
}

void SdlRenderer::DropLayer() {
    if (layer_) SDL_DestroyTexture(layer_);
    layer_ = nullptr;
    layerSet_.clear();
    layerCount_ = 0;
    frozen_ = false;
    composed_ = false;
    layerW_ = layerH_ = 0;
}

// A pop-up's dim: a see-through plain colour over the whole view, the
// topmost of them. One past its index, or 0 when there is none.
size_t SdlRenderer::TopDim(const DrawList& list, Log& log) {
    constexpr float kDimAlpha = 0.3f;
    const Rect& v = list.viewport;
    for (size_t i = list.items.size(); i-- > 0;) {
        const DrawItem& item = list.items[i];
        if (item.kind == DrawItem::Kind::Text || item.angle != 0 || item.fill < 1 ||
            item.color.a < kDimAlpha || item.color.a >= 1 ||
            item.center.x - item.size.x / 2 > v.x || item.center.x + item.size.x / 2 < v.x + v.w ||
            item.center.y - item.size.y / 2 > v.y || item.center.y + item.size.y / 2 < v.y + v.h)
            continue;
        if (item.kind == DrawItem::Kind::Rect) return i + 1;
        const int level = DetailLevel(item, rasterScale_);
        const SpriteRegion* r =
            sprites_.Get(item.name, RasterSide(item.refSize.x, rasterScale_, level),
                         RasterSide(item.refSize.y, rasterScale_, level), log);
        if (r && r->uniform) return i + 1;
    }
    return 0;
}

void SdlRenderer::DrawBars(const DrawList& list, Log& log) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Black bars around the view; the view itself is painted over next, so
    // clearing all of the screen first would only cost time. Whole pixels,
    // so that no row is left unpainted between them.
    const SDL_Rect v = ViewRect();
    int sw = 0, sh = 0;
    SDL_GetRendererOutputSize(renderer_, &sw, &sh);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    const SDL_Rect bars[] = {{0, 0, sw, v.y},
                             {0, v.y + v.h, sw, sh - v.y - v.h},
                             {0, v.y, v.x, v.h},
                             {v.x + v.w, v.y, sw - v.x - v.w, v.h}};
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    if (list.items.empty() || !CoversView(list.items.front(), log)) {
        const Color& bg = list.background;
        SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
        SDL_RenderFillRect(renderer_, &v);
    }
}

void SdlRenderer::DrawItems(const DrawList& list, size_t from, size_t to, Log& log) {
    for (size_t i = from; i < to; ++i)
        DrawOne(list.items[i], log);
}

void SdlRenderer::EndDraw(const DrawList& list) {
    stats_.items = list.items.size();
    stats_.textures = sprites_.textures();
    placed_.EndFrame();
    sprites_.EndFrame();
    texts_.EndFrame();
    drawn_ = &list_;
}

// Whether `item` (the first drawn) hides the whole view: an opaque
// background drawn upright and untinted makes painting the camera's colour
// first wasted work.
bool SdlRenderer::CoversView(const DrawItem& item, Log& log) {
    if (item.kind != DrawItem::Kind::Sprite || item.angle != 0 || item.flipX || item.flipY ||
        item.color.a < 1 || item.fill < 1)
        return false;
    const Rect& v = drawn_->viewport;
    if (item.center.x - item.size.x / 2 > v.x || item.center.x + item.size.x / 2 < v.x + v.w ||
        item.center.y - item.size.y / 2 > v.y || item.center.y + item.size.y / 2 < v.y + v.h)
        return false;
    int level = DetailLevel(item, rasterScale_);
    const SpriteRegion* r = sprites_.Get(item.name, RasterSide(item.refSize.x, rasterScale_, level),
                                         RasterSide(item.refSize.y, rasterScale_, level), log);
    return r && r->opaque;
}

void SdlRenderer::DrawOne(const DrawItem& item, Log& log) {
    // Tools wait just outside the view; the software renderer would still
    // turn and scale them before clipping.
    if (item.clip && !MayShow(item, drawn_->viewport)) return;
    if (item.clip != clipping_) {
        SDL_Rect clip = ViewRect();
        SDL_RenderSetClipRect(renderer_, item.clip ? &clip : nullptr);
        clipping_ = item.clip;
    }
    // Nothing to see: not worth making its texture for.
    if (item.color.a * 255 < 0.5f || item.fill <= 0) return;
    switch (item.kind) {
    case DrawItem::Kind::Sprite: {
        int level = DetailLevel(item, rasterScale_);
        int w = RasterSide(item.refSize.x, rasterScale_, level);
        int h = RasterSide(item.refSize.y, rasterScale_, level);
        const SpriteRegion* r = sprites_.Get(item.name, w, h, log);
        if (!r) break;
        if (r->uniform) {
            FillUniform(item, r->colour);
        } else if (SDL_Texture* tinted = Reshaped(item, r->src) ? nullptr : TintedCopy(item, *r)) {
            DrawItem plain = item;
            plain.color = {1, 1, 1, 1};
            Blit(plain, tinted, r->src);
        } else {
            Blit(item, r->texture, r->src, software_ ? &r->patches : nullptr);
        }
        break;
    }
    case DrawItem::Kind::Rect:
        FillUniform(item, 0xffffff);
        break;
    case DrawItem::Kind::Text: {
        int px = static_cast<int>(std::lround(item.fontPixels));
        // Whole pixels inside the box, never rounded out of it.
        int w = static_cast<int>(std::floor(item.size.x + 0.01f));
        int h = static_cast<int>(std::floor(item.size.y + 0.01f));
        if (const Label* l = texts_.Get(item.name, px, w, h, log)) {
            DrawItem placed = item;
            placed.size = {static_cast<float>(l->w), static_cast<float>(l->h)};
            Blit(placed, l->texture, {0, 0, l->w, l->h});
        }
        break;
    }
    }
}

// A tinted sprite (a disabled arrow at half alpha, a greyed button) is drawn
// from a copy with the tint baked in: the software renderer's tinted blend
// is six times the work of its plain one, and baking costs less than one
// tinted blend. The copy is baked again in place when the tint changes (a
// fade); locking it first draws what was queued with the old tint.
SDL_Texture* SdlRenderer::TintedCopy(const DrawItem& item, const SpriteRegion& r) {
    const uint32_t tint = Rgba(item.color);
    if (!bakeTints_ || !software_ || !r.owned || tint == 0xffffffffu) return nullptr;
    if (r.tinted && r.tintedWith == tint) return r.tinted;
    const int w = r.src.w, h = r.src.h;
    if (!r.tinted) {
        r.tinted = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!r.tinted) return nullptr;
        SDL_SetTextureBlendMode(r.tinted, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(r.tinted, SDL_ScaleModeLinear);
    }
    // The software renderer's streaming textures are read back as they are.
    Uint32 format = 0;
    SDL_QueryTexture(r.texture, &format, nullptr, nullptr, nullptr);
    void *from = nullptr, *to = nullptr;
    int fromPitch = 0, toPitch = 0;
    if (SDL_LockTexture(r.texture, nullptr, &from, &fromPitch) != 0) return nullptr;
    if (SDL_LockTexture(r.tinted, nullptr, &to, &toPitch) != 0) {
        SDL_UnlockTexture(r.texture);
        return nullptr;
    }
    const uint32_t tr = tint >> 24, tg = (tint >> 16) & 255, tb = (tint >> 8) & 255,
                   ta = tint & 255;
    const bool noAlpha = format != SDL_PIXELFORMAT_ARGB8888; // XRGB: every pixel opaque
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from) +
                                                            static_cast<size_t>(y) * fromPitch);
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(to) +
                                                static_cast<size_t>(y) * toPitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = src[x];
            const uint32_t a = noAlpha ? 255 : p >> 24;
            dst[x] = (a * ta / 255) << 24 | (((p >> 16) & 255) * tr / 255) << 16 |
                     (((p >> 8) & 255) * tg / 255) << 8 | ((p & 255) * tb / 255);
        }
    }
    SDL_UnlockTexture(r.tinted);
    SDL_UnlockTexture(r.texture);
    r.tintedWith = tint;
    return r.tinted;
}

// A plain rectangle is a filled one: far cheaper than a tinted texture on the
// software renderer, above all for screen-sized dimming.
void SdlRenderer::FillUniform(const DrawItem& item, uint32_t rgb) {
    if (item.angle != 0) {
        if (white_) {
            DrawItem tinted = item;
            tinted.color.r *= static_cast<float>((rgb >> 16) & 255) / 255;
            tinted.color.g *= static_cast<float>((rgb >> 8) & 255) / 255;
            tinted.color.b *= static_cast<float>(rgb & 255) / 255;
            Blit(tinted, white_, {0, 0, 1, 1});
        }
        return;
    }
    float w = item.size.x * std::clamp(item.fill, 0.0f, 1.0f);
    float x = item.flipX ? item.center.x + item.size.x / 2 - w : item.center.x - item.size.x / 2;
    SDL_SetRenderDrawBlendMode(renderer_,
                               item.color.a >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(
        renderer_, Byte(item.color.r * static_cast<float>((rgb >> 16) & 255) / 255),
        Byte(item.color.g * static_cast<float>((rgb >> 8) & 255) / 255),
        Byte(item.color.b * static_cast<float>(rgb & 255) / 255), Byte(item.color.a));
    SDL_FRect rect{x, item.center.y - item.size.y / 2, w, item.size.y};
    SDL_RenderFillRectF(renderer_, &rect);
}

void SdlRenderer::Blit(const DrawItem& item, SDL_Texture* texture, SDL_Rect src,
                       const std::vector<SpritePatch>* patches) {
    UseTexture(texture);
    SDL_SetTextureColorMod(texture, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b));
    SDL_SetTextureAlphaMod(texture, Byte(item.color.a));
    float w = item.size.x, h = item.size.y;
    Vec2 c = item.center;
    // Within a pixel of the raster size, draw it 1:1: crisp, and the fast
    // path of the software renderer.
    if (std::fabs(w - src.w) < 1 && std::fabs(h - src.h) < 1 && src.w > 1) {
        w = static_cast<float>(src.w);
        h = static_cast<float>(src.h);
    }
    if (item.fill < 1) {
        // Keep the left part (the right part when mirrored) and move the
        // centre along the sprite's own x axis.
        float cut = w * (1 - item.fill);
        float shift = (item.flipX ? cut : -cut) / 2;
        float a = item.angle * kDegToRad;
        c = {c.x + shift * std::cos(a), c.y + shift * std::sin(a)};
        int keep = std::max(1, static_cast<int>(std::lround(src.w * item.fill)));
        if (item.flipX) src.x += src.w - keep;
        src.w = keep;
        w -= cut;
    }
    SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    if (w == std::floor(w) && h == std::floor(h)) {
        dst.x = std::round(dst.x);
        dst.y = std::round(dst.y);
    }
    int flip = (item.flipX ? SDL_FLIP_HORIZONTAL : 0) | (item.flipY ? SDL_FLIP_VERTICAL : 0);
    bool upright = std::fabs(item.angle) < 0.01f && flip == 0;
    if (software_ && !(upright && w == src.w && h == src.h)) {
        // Scaled or turned: drawn into a copy of its own and blended 1:1,
        // tint and all (see PlacedCopies).
        const Placement placed{c.x, c.y, w, h, upright ? 0 : item.angle, item.flipX, item.flipY};
        if (placed_.Draw(texture, src, placed, Rgba(item.color))) return;
    }
    if (patches && !patches->empty() && upright && item.fill >= 1 && item.color.a >= 1 &&
        w == src.w && h == src.h) {
        // 1:1 and opaque: copy the solid parts, blend only the edges.
        for (const SpritePatch& p : *patches) {
            SDL_SetTextureBlendMode(texture, p.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_Rect from{src.x + p.rect.x, src.y + p.rect.y, p.rect.w, p.rect.h};
            SDL_FRect to{dst.x + p.rect.x, dst.y + p.rect.y, static_cast<float>(p.rect.w),
                         static_cast<float>(p.rect.h)};
            SDL_RenderCopyF(renderer_, texture, &from, &to);
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        return;
    }
    if (upright)
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, item.angle, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
}

} // namespace zb::sdl
