#pragma once
// Text labels fitted into their boxes and rendered with SDL2_ttf, white
// (tinted at draw time), kept as textures until the cache grows past a few
// hundred labels, and on disk between runs (a label drawn before needs
// neither the font nor its library).
#include "platform/backends/sdl/pixel_cache.h"
#include "platform/backends/sdl/text_fit.h"

#include <SDL.h>

#include <cstdint>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace zb {
class Log;
}

namespace zb::sdl {

struct Label {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0; // the frame it was last drawn in
};

class TextCache {
public:
    // An empty `fontPath` draws no text (the error was reported when the
    // font was looked for).
    TextCache(SDL_Renderer* renderer, std::string fontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `text` at up to `pixels` high, fitted into a box of `boxWidth` x
    // `boxHeight` pixels. A label that cannot fit even at the smallest size
    // is drawn anyway and reported once.
    const Label* Get(std::string_view text, int pixels, int boxWidth, int boxHeight, Log& log);
    void Clear();
    // Where rendered labels are kept between runs; empty keeps none.
    void SetDiskCache(const std::string& dir);
    // Called after each drawn frame: labels not drawn for five seconds go.
    void EndFrame();

private:
    struct Key {
        std::string text;
        int pixels, w, h;
    };
    struct KeyRef {
        std::string_view text;
        int pixels, w, h;
    };
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            // Names compared as views: a string and a string_view in one
            // tuple comparison is more than every compiler's library takes.
            using View = std::tuple<int, int, int, std::string_view>;
            return View(a.pixels, a.w, a.h, a.text) < View(b.pixels, b.w, b.h, b.text);
        }
    };

    // The label's name on disk: the font file (path, size, time), the size
    // asked for, the box and the text.
    std::string DiskKey(std::string_view text, int pixels, int boxWidth, int boxHeight);
    bool LoadKept(const std::string& key, Label& out, bool& fits);

    SDL_Renderer* renderer_;
    bool usable_;
    std::string fontPath_, fontId_;
    TextFitter fitter_;
    std::unique_ptr<PixelCache> disk_;
    bool reported_ = false;
    std::set<std::string, std::less<>> overflowing_;
    std::map<Key, Label, KeyLess> labels_;
    uint64_t frame_ = 0;
};

} // namespace zb::sdl
