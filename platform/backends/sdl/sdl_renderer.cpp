#include "platform/backends/sdl/sdl_renderer.h"

#include "platform/core/world.h"
#include "platform/services/log.h"

#include <algorithm>
#include <cmath>

namespace zb::sdl {

namespace {

constexpr int kSettleFrames = 10;
constexpr int kMaxRaster = 4096;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Drawn much larger than authored (a pop-up growing, a close-up), a sprite
// is rasterised at 2x or 4x so that it stays sharp.
int DetailLevel(const DrawItem& item, float scale) {
    float rx = item.refSize.x > 0 ? item.size.x / (item.refSize.x * scale) : 1;
    float ry = item.refSize.y > 0 ? item.size.y / (item.refSize.y * scale) : 1;
    float ratio = std::max(rx, ry);
    return ratio > 2.8f ? 4 : ratio > 1.4f ? 2 : 1;
}

int RasterSide(float ref, float scale, int level) {
    return std::clamp(static_cast<int>(std::ceil(ref * scale * level - 0.01f)), 1, kMaxRaster);
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, RendererConfig config)
    : renderer_(renderer), sprites_(renderer, config.spriteDir, config.atlas),
      texts_(renderer, config.fontPath) {
    white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (white_) {
        Uint32 pixel = 0xffffffff;
        SDL_UpdateTexture(white_, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
}

SdlRenderer::~SdlRenderer() {
    if (white_) SDL_DestroyTexture(white_);
}

void SdlRenderer::UpdateRasterScale() {
    float now = list_.windowScale;
    if (rasterScale_ <= 0) {
        rasterScale_ = now;
    } else if (now != rasterScale_) {
        if (now != pendingScale_) {
            pendingScale_ = now;
            settledFrames_ = 0;
        } else if (++settledFrames_ >= kSettleFrames) {
            sprites_.Clear();
            texts_.Clear();
            rasterScale_ = now;
        }
    }
}

void SdlRenderer::UseTexture(SDL_Texture* t) {
    if (t != lastTexture_) ++stats_.textureSwitches;
    lastTexture_ = t;
}

void SdlRenderer::Render(World& world) {
    if (!drawing_) return;
    BuildDrawList(world, list_);
    UpdateRasterScale();
    stats_ = {};
    lastTexture_ = nullptr;

    SDL_RenderSetClipRect(renderer_, nullptr);
    clipping_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Rect& v = list_.viewport;
    const Color& bg = list_.background;
    SDL_SetRenderDrawColor(renderer_, Byte(bg.r), Byte(bg.g), Byte(bg.b), 255);
    SDL_FRect view{v.x, v.y, v.w, v.h};
    SDL_RenderFillRectF(renderer_, &view);

    Log& log = world.log();
    for (const DrawItem& item : list_.items) Draw(item, log);
    stats_.items = list_.items.size();
    stats_.textures = sprites_.textures();
}

void SdlRenderer::Draw(const DrawItem& item, Log& log) {
    if (item.clip != clipping_) {
        const Rect& v = list_.viewport;
        SDL_Rect clip{static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y)),
                      static_cast<int>(std::ceil(v.w)), static_cast<int>(std::ceil(v.h))};
        SDL_RenderSetClipRect(renderer_, item.clip ? &clip : nullptr);
        clipping_ = item.clip;
    }
    switch (item.kind) {
    case DrawItem::Kind::Sprite: {
        int level = DetailLevel(item, rasterScale_);
        int w = RasterSide(item.refSize.x, rasterScale_, level);
        int h = RasterSide(item.refSize.y, rasterScale_, level);
        if (const SpriteRegion* r = sprites_.Get(item.name, w, h, log)) Blit(item, r->texture, r->src);
        break;
    }
    case DrawItem::Kind::Rect:
        if (item.angle == 0 && item.fill >= 1) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, Byte(item.color.r), Byte(item.color.g),
                                   Byte(item.color.b), Byte(item.color.a));
            SDL_FRect rect{item.center.x - item.size.x / 2, item.center.y - item.size.y / 2,
                           item.size.x, item.size.y};
            SDL_RenderFillRectF(renderer_, &rect);
        } else if (white_) {
            Blit(item, white_, {0, 0, 1, 1});
        }
        break;
    case DrawItem::Kind::Text: {
        int px = static_cast<int>(std::lround(item.fontPixels));
        int wrap = static_cast<int>(std::lround(item.size.x));
        int fit = static_cast<int>(std::lround(item.size.y));
        if (const Label* l = texts_.Get(item.name, px, wrap, fit, log)) {
            DrawItem placed = item;
            placed.size = {static_cast<float>(l->w), static_cast<float>(l->h)};
            Blit(placed, l->texture, {0, 0, l->w, l->h});
        }
        break;
    }
    }
}

void SdlRenderer::Blit(const DrawItem& item, SDL_Texture* texture, SDL_Rect src) {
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
    if (std::fabs(item.angle) < 0.01f && flip == 0)
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    else
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, item.angle, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
}

} // namespace zb::sdl
