#include "platform/backends/sdl/text_cache.h"

#include "platform/services/log.h"

#include <algorithm>

namespace zb::sdl {

namespace {
constexpr size_t kMaxLabels = 256;
} // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), usable_(!fontPath.empty()), fitter_(std::move(fontPath)) {}

TextCache::~TextCache() {
    Clear();
}

// Labels not drawn for five seconds go (a pop-up's words, a phase's hint).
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

const Label* TextCache::Get(std::string_view text, int pixels, int boxWidth, int boxHeight,
                            Log& log) {
    if (!usable_ || text.empty()) return nullptr;
    if (!fitter_.ready()) {
        if (!reported_) log.Error(fitter_.error());
        reported_ = true;
        return nullptr;
    }
    boxWidth = std::max(boxWidth, 1);
    boxHeight = std::max(boxHeight, 1);
    if (auto it = labels_.find(KeyRef{text, pixels, boxWidth, boxHeight}); it != labels_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (labels_.size() >= kMaxLabels) Clear();
    TextFit fit = fitter_.Fit(text, pixels, boxWidth, boxHeight);
    if (!fit.fits && overflowing_.insert(std::string(text)).second)
        log.Error("Text \"" + std::string(text) + "\" does not fit its box of " +
                  std::to_string(boxWidth) + "x" + std::to_string(boxHeight) + " pixels");
    SDL_Surface* surface = fitter_.Render(fit);
    if (!surface) return nullptr;
    Label label{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!label.texture) return nullptr;
    SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    return &labels_.emplace(Key{std::string(text), pixels, boxWidth, boxHeight}, label)
                .first->second;
}

} // namespace zb::sdl
