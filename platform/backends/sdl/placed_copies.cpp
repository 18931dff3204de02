#include "platform/backends/sdl/placed_copies.h"

#include <algorithm>
#include <cmath>

namespace zb::sdl {

namespace {

// A copy not drawn for this many frames goes; past kKeptBytes the ones not
// drawn in the last frame go at once.
constexpr uint64_t kKeepFrames = 3;
constexpr size_t kKeptBytes = size_t{16} << 20;
// Textures are made a little larger than asked, so that an item that grows
// or turns a little keeps its texture.
constexpr int kGrain = 64;

int Grown(int n) {
    return (n + kGrain - 1) / kGrain * kGrain;
}

} // namespace

PlacedCopies::~PlacedCopies() {
    Clear();
}

void PlacedCopies::Clear() {
    for (Copy& c : copies_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    copies_.clear();
    bytes_ = 0;
}

PlacedCopies::Copy* PlacedCopies::Find(const Key& key) {
    for (Copy& c : copies_)
        if (c.key == key) return &c;
    return nullptr;
}

// A texture of at least w x h not drawn in this frame (it may still be on
// the way to the screen): rather one not drawn in the last frame either,
// which no item is likely to want back; the smallest that fits.
PlacedCopies::Copy* PlacedCopies::Room(int w, int h) {
    Copy* best = nullptr;
    auto better = [&](const Copy& c) {
        if (!best) return true;
        const bool stale = c.lastUsed + 1 < frame_, bestStale = best->lastUsed + 1 < frame_;
        if (stale != bestStale) return stale;
        return c.capW * c.capH < best->capW * best->capH;
    };
    for (Copy& c : copies_)
        if (c.lastUsed < frame_ && c.capW >= w && c.capH >= h && better(c)) best = &c;
    if (best) return best;
    Copy fresh;
    fresh.capW = Grown(w);
    fresh.capH = Grown(h);
    fresh.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STREAMING, fresh.capW, fresh.capH);
    if (!fresh.texture) return nullptr;
    SDL_SetTextureBlendMode(fresh.texture, SDL_BLENDMODE_BLEND);
    bytes_ += static_cast<size_t>(fresh.capW) * fresh.capH * 4;
    copies_.push_back(fresh);
    return &copies_.back();
}

bool PlacedCopies::Make(Copy& copy, const Key& key, const PixelBox& box) {
    Uint32 format = 0;
    void* from = nullptr;
    int fromPitch = 0;
    SDL_QueryTexture(key.texture, &format, nullptr, nullptr, nullptr);
    if (SDL_LockTexture(key.texture, &key.src, &from, &fromPitch) != 0) return false;
    void* to = nullptr;
    int toPitch = 0;
    const SDL_Rect area{0, 0, box.w, box.h};
    if (SDL_LockTexture(copy.texture, &area, &to, &toPitch) != 0) {
        SDL_UnlockTexture(key.texture);
        return false;
    }
    PixelsIn in;
    in.pixels = static_cast<const uint32_t*>(from);
    in.pitch = fromPitch / 4;
    in.w = key.src.w;
    in.h = key.src.h;
    in.opaque = format == SDL_PIXELFORMAT_RGB888;
    DrawPlaced(in, key.placed, key.tint, {0, 0, box.w, box.h}, static_cast<uint32_t*>(to),
               toPitch / 4);
    SDL_UnlockTexture(copy.texture);
    SDL_UnlockTexture(key.texture);
    copy.key = key;
    ++stats_.made;
    return true;
}

bool PlacedCopies::Draw(SDL_Texture* texture, const SDL_Rect& src, const Placement& p,
                        uint32_t tint) {
    Uint32 format = 0;
    int access = 0, tw = 0, th = 0;
    if (!texture || SDL_QueryTexture(texture, &format, &access, &tw, &th) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING ||
        (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) || src.x < 0 ||
        src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > tw || src.y + src.h > th)
        return false;
    SDL_Rect view;
    SDL_RenderGetViewport(renderer_, &view);
    PixelBox clip{0, 0, view.w, view.h};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect c;
        SDL_RenderGetClipRect(renderer_, &c);
        const int x0 = std::max(clip.x, c.x), y0 = std::max(clip.y, c.y);
        const int x1 = std::min(clip.x + clip.w, c.x + c.w);
        const int y1 = std::min(clip.y + clip.h, c.y + c.h);
        clip = {x0, y0, x1 - x0, y1 - y0};
    }
    // Where SDL's own drawing puts it: the unturned corner on a whole pixel
    // and the size in whole pixels (the fractions cut off), so that an item
    // moving by fractions of a pixel keeps its copy; turned a quarter, also
    // the box it then spans, so that its pixels land on whole pixels and are
    // not blurred between them.
    Placement placed = p;
    placed.w = std::max(1.0f, std::floor(p.w));
    placed.h = std::max(1.0f, std::floor(p.h));
    placed.cx = std::floor(p.cx - p.w / 2) + placed.w / 2;
    placed.cy = std::floor(p.cy - p.h / 2) + placed.h / 2;
    if (std::fabs(std::remainder(p.angle, 180.0f)) > 89.99f) {
        const float left = placed.cx - placed.h / 2, top = placed.cy - placed.w / 2;
        placed.cx += std::floor(left + 0.5f) - left;
        placed.cy += std::floor(top + 0.5f) - top;
    }
    const PixelBox box = Covered(placed, src.w, src.h, clip);
    if (box.empty()) return true;
    Key key{texture, src, tint, placed, box.w, box.h};
    key.placed.cx -= static_cast<float>(box.x);
    key.placed.cy -= static_cast<float>(box.y);
    Copy* copy = Find(key);
    if (!copy) {
        copy = Room(box.w, box.h);
        if (!copy || !Make(*copy, key, box)) return false;
    }
    copy->lastUsed = frame_;
    const SDL_Rect from{0, 0, box.w, box.h}, to{box.x, box.y, box.w, box.h};
    SDL_RenderCopy(renderer_, copy->texture, &from, &to);
    ++stats_.drawn;
    return true;
}

void PlacedCopies::EndFrame() {
    ++frame_;
    auto gone = [&](const Copy& c) {
        return c.lastUsed + kKeepFrames < frame_ ||
               (bytes_ > kKeptBytes && c.lastUsed + 1 < frame_);
    };
    for (Copy& c : copies_)
        if (gone(c)) {
            bytes_ -= static_cast<size_t>(c.capW) * c.capH * 4;
            SDL_DestroyTexture(c.texture);
            c.texture = nullptr;
        }
    copies_.erase(std::remove_if(copies_.begin(), copies_.end(),
                                 [](const Copy& c) { return c.texture == nullptr; }),
                  copies_.end());
}

} // namespace zb::sdl
