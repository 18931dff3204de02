#include "platform/backends/sdl/text_cache.h"

#include "platform/services/log.h"

#include <algorithm>

namespace zb::sdl {

namespace {
constexpr size_t kMaxLabels = 256;
constexpr int kMaxPixels = 512;
constexpr int kMinFitPixels = 8;
} // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)) {}

TextCache::~TextCache() {
    Clear();
    for (auto& [px, font] : fonts_)
        TTF_CloseFont(font);
    if (started_ == Started::Yes) TTF_Quit();
}

// The font library is started with the first label, so that a scene without
// text never loads it.
bool TextCache::Start(Log& log) {
    if (started_ == Started::NotYet) {
        started_ = TTF_Init() == 0 ? Started::Yes : Started::Failed;
        if (started_ == Started::Failed) {
            log.Error(std::string("Text labels cannot be drawn: ") + TTF_GetError());
            reported_ = true;
        }
    }
    return started_ == Started::Yes;
}

void TextCache::EndFrame() {
    constexpr uint64_t kSweepEvery = 60, kUnusedFrames = 300;
    if (++frame_ % kSweepEvery != 0) return;
    for (auto it = labels_.begin(); it != labels_.end();) {
        if (frame_ - it->second.lastUsed > kUnusedFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = labels_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextCache::Clear() {
    for (auto& [key, label] : labels_)
        SDL_DestroyTexture(label.texture);
    labels_.clear();
}

TTF_Font* TextCache::Font(int pixels, Log& log) {
    if (auto it = fonts_.find(pixels); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixels);
    if (!font) {
        if (!reported_) log.Error("Font " + fontPath_ + " cannot be opened: " + TTF_GetError());
        reported_ = true;
        return nullptr;
    }
    TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
    fonts_.emplace(pixels, font);
    return font;
}

const Label* TextCache::Get(std::string_view text, int pixels, int wrap, int fit, Log& log) {
    if (fontPath_.empty() || text.empty() || !Start(log)) return nullptr;
    pixels = std::clamp(pixels, 1, kMaxPixels);
    wrap = std::max(wrap, 1);
    fit = std::max(fit, 1);
    if (auto it = labels_.find(KeyRef{text, pixels, wrap, fit}); it != labels_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (labels_.size() >= kMaxLabels) Clear();
    std::string s(text);
    SDL_Surface* surface = nullptr;
    for (int px = pixels;; px = px * 9 / 10) {
        TTF_Font* font = Font(px, log);
        if (!font) return nullptr;
        if (surface) SDL_FreeSurface(surface);
        surface =
            TTF_RenderUTF8_Blended_Wrapped(font, s.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
        if (!surface || surface->h <= fit || px <= kMinFitPixels) break;
    }
    if (!surface) return nullptr;
    Label label{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!label.texture) return nullptr;
    SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    return &labels_.emplace(Key{std::move(s), pixels, wrap, fit}, label).first->second;
}

} // namespace zb::sdl
