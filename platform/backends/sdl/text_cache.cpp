/*
 * Turns a text request into a texture through three stages, each tried only when the one before
 * has nothing: the map in memory, the kept pixels on disk, then fitting and rendering with the
 * font. What a later stage produces goes into the map, and fresh renderings are also stored on
 * disk. The map owns its textures, so a returned pointer holds only until its label is swept or
 * the map is cleared. The frame counter advanced once per drawn frame decides which labels have
 * gone stale.
 */
#include "platform/backends/sdl/text_cache.h"

#include "platform/services/log.h"

#include <algorithm>
#include <filesystem>

namespace zb::sdl {

namespace {
constexpr size_t kMaxLabels = 256;
} // namespace

// The path is copied before it is moved into the fitter; this relies on the members' declaration
// order.
TextCache::TextCache(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), usable_(!fontPath.empty()), fontPath_(fontPath),
      fitter_(std::move(fontPath)) {}

void TextCache::SetDiskCache(const std::string& dir) {
    disk_ = dir.empty() ? nullptr : std::make_unique<PixelCache>(dir);
}

std::string TextCache::DiskKey(std::string_view text, int pixels, int boxWidth, int boxHeight) {
    // Worked out once per run, so a font file replaced meanwhile keeps its old identity.
    if (fontId_.empty()) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(fontPath_, ec);
        const auto time = std::filesystem::last_write_time(fontPath_, ec);
        fontId_ = fontPath_ + "|" + std::to_string(static_cast<unsigned long long>(size)) + "|" +
                  std::to_string(static_cast<long long>(time.time_since_epoch().count()));
    }
    // The text goes last, as it may itself hold a bar: "Go" at 24 in a 100 by 30 box ends in
    // "|24|100x30|Go".
    return "label|" + fontId_ + "|" + std::to_string(pixels) + "|" + std::to_string(boxWidth) +
           "x" + std::to_string(boxHeight) + "|" + std::string(text);
}

bool TextCache::LoadKept(const std::string& key, Label& out, bool& fits) {
    std::optional<PixelCache::Entry> entry =
        disk_->Find(key, PixelCache::kAnySize, PixelCache::kAnySize);
    if (!entry) return false;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, entry->w(), entry->h());
    void* pixels = nullptr;
    int pitch = 0;
    SpritePixels about;
    bool ok = t && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
    if (ok) {
        // The pixels go straight into the locked texture, whose rows may be longer than the
        // picture's, hence the pitch.
        ok = entry->Read(pixels, pitch, about);
        SDL_UnlockTexture(t);
    }
    // A failed read counts as a miss: the caller renders the label anew.
    if (!ok) {
        if (t) SDL_DestroyTexture(t);
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    out = {t, entry->w(), entry->h(), frame_};
    fits = entry->note() != 0;
    return true;
}

TextCache::~TextCache() {
    Clear();
}

// Labels not drawn for five seconds go (a pop-up's words, a phase's hint).
void TextCache::EndFrame() {
    constexpr uint64_t kSweepEvery = 60, kUnusedFrames = 300;
    if (++frame_ % kSweepEvery != 0) return;
    for (auto it = labels_.begin(); it != labels_.end();) {
        // A label last drawn in frame 10 survives the sweep at 300 (290 frames unused) and goes at
        // 360.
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
    boxWidth = std::max(boxWidth, 1);
    boxHeight = std::max(boxHeight, 1);
    if (auto it = labels_.find(KeyRef{text, pixels, boxWidth, boxHeight}); it != labels_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // A full map is emptied whole, which also ends pointers handed out earlier in the same frame.
    if (labels_.size() >= kMaxLabels) Clear();
    auto reportOverflow = [&](bool fits) {
        // Remembered by text alone, so the same words overflowing a second box are not logged
        // again.
        if (!fits && overflowing_.insert(std::string(text)).second)
            log.Error("Text \"" + std::string(text) + "\" does not fit its box of " +
                      std::to_string(boxWidth) + "x" + std::to_string(boxHeight) + " pixels");
    };
    const std::string key =
        disk_ && disk_->enabled() ? DiskKey(text, pixels, boxWidth, boxHeight) : std::string();
    Label kept;
    bool keptFits = true;
    const bool loaded = !key.empty() && LoadKept(key, kept, keptFits);
    if (!key.empty())
        for (const std::string& problem : disk_->TakeProblems())
            log.Error(problem);
    if (loaded) {
        reportOverflow(keptFits);
        return &labels_.emplace(Key{std::string(text), pixels, boxWidth, boxHeight}, kept)
                    .first->second;
    }
    if (!fitter_.ready()) {
        if (!reported_) log.Error(fitter_.error());
        reported_ = true;
        return nullptr;
    }
    TextFit fit = fitter_.Fit(text, pixels, boxWidth, boxHeight);
    reportOverflow(fit.fits);
    SDL_Surface* surface = fitter_.Render(fit);
    if (!surface) return nullptr;
    if (!key.empty()) {
        SpritePixels drawn;
        // The note keeps whether the text fitted, so a later run can report an overflow without
        // opening the font.
        if (drawn.CopyFrom(surface)) disk_->Store(key, drawn, true, fit.fits ? 1 : 0);
    }
    Label label{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h, frame_};
    SDL_FreeSurface(surface);
    if (!label.texture) return nullptr;
    SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    return &labels_.emplace(Key{std::string(text), pixels, boxWidth, boxHeight}, label)
                .first->second;
}

} // namespace zb::sdl
