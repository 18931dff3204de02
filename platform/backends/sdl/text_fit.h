#pragma once
// Lays a text label out in its box with the font it is drawn with: words
// wrapped at the box's width (never inside a word), lines centred, at the
// largest size up to the label's own at which every line and the height fit.
// The same answer serves drawing and the tests that check the layouts.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <string_view>

namespace zb::sdl {

struct TextFit {
    int pixels = 0;    // font size used
    std::string lines; // the text with a '\n' at every line break
    int width = 0;     // the drawn label's size in pixels
    int height = 0;
    bool fits = false; // false: even the smallest size spills over the box
};

class TextFitter {
public:
    // Labels are not made smaller than this to fit (they would not be
    // read); one that still spills over is drawn at this size anyway.
    static constexpr int kMinPixels = 8;
    static constexpr int kMaxPixels = 512;

    // An empty `fontPath` fits nothing (the error was reported when the
    // font was looked for).
    explicit TextFitter(std::string fontPath);
    ~TextFitter();
    TextFitter(const TextFitter&) = delete;
    TextFitter& operator=(const TextFitter&) = delete;

    // False when the font cannot be used; `error()` says why.
    bool ready();
    const std::string& error() const { return error_; }

    TextFit Fit(std::string_view text, int pixels, int boxWidth, int boxHeight);
    // The fitted label in white (tinted when drawn); the caller frees it.
    SDL_Surface* Render(const TextFit& fit);

private:
    bool SetSize(int pixels);
    int Width(const std::string& line);
    // `text` broken into lines no wider than `width` at the current size;
    // false when a single word is wider.
    bool Wrap(std::string_view text, int width, TextFit& out);

    std::string fontPath_;
    bool initialised_ = false, tried_ = false;
    TTF_Font* font_ = nullptr;
    int size_ = 0;
    std::string error_;
};

} // namespace zb::sdl
