#include "platform/backends/sdl/text_fit.h"

#include <algorithm>

namespace zb::sdl {

TextFitter::TextFitter(std::string fontPath) : fontPath_(std::move(fontPath)) {}

TextFitter::~TextFitter() {
    if (font_) TTF_CloseFont(font_);
    if (initialised_) TTF_Quit();
}

bool TextFitter::ready() {
    if (tried_) return font_ != nullptr;
    tried_ = true;
    if (fontPath_.empty()) {
        error_ = "no font for text labels";
        return false;
    }
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf cannot start: ") + TTF_GetError();
        return false;
    }
    initialised_ = true;
    font_ = TTF_OpenFont(fontPath_.c_str(), 32);
    if (!font_) {
        error_ = "Font " + fontPath_ + " cannot be opened: " + TTF_GetError();
        return false;
    }
    size_ = 32;
    TTF_SetFontWrappedAlign(font_, TTF_WRAPPED_ALIGN_CENTER);
    return true;
}

bool TextFitter::SetSize(int pixels) {
    if (pixels == size_) return true;
    if (TTF_SetFontSize(font_, pixels) != 0) return false;
    size_ = pixels;
    return true;
}

int TextFitter::Width(const std::string& line) {
    int w = 0, h = 0;
    if (line.empty() || TTF_SizeUTF8(font_, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

bool TextFitter::Wrap(std::string_view text, int width, TextFit& out) {
    out.lines.clear();
    out.width = 0;
    bool fits = true;
    int count = 0;
    auto finish = [&](const std::string& line) {
        int w = Width(line);
        out.width = std::max(out.width, w);
        fits = fits && w <= width;
        if (count++ > 0) out.lines += '\n';
        out.lines += line;
    };
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, end - start);
        std::string line;
        size_t i = 0;
        while (i < paragraph.size()) {
            size_t wordStart = paragraph.find_first_not_of(' ', i);
            if (wordStart == std::string_view::npos) break;
            size_t wordEnd = std::min(paragraph.find(' ', wordStart), paragraph.size());
            std::string word(paragraph.substr(wordStart, wordEnd - wordStart));
            std::string longer = line.empty() ? word : line + ' ' + word;
            if (line.empty() || Width(longer) <= width) {
                line = std::move(longer);
            } else {
                finish(line);
                line = std::move(word);
            }
            i = wordEnd;
        }
        finish(line);
        start = end + 1;
    }
    // As the wrapped renderer sizes its picture: a line step per break, and
    // the height of the tallest glyphs once.
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font_, out.lines.c_str(), &w, &h) != 0) h = TTF_FontHeight(font_);
    out.height = (count - 1) * TTF_FontLineSkip(font_) + std::max(h, TTF_FontHeight(font_));
    return fits;
}

TextFit TextFitter::Fit(std::string_view text, int pixels, int boxWidth, int boxHeight) {
    TextFit best;
    // The font's functions read C strings: a NUL byte ends the label, for
    // measuring and drawing alike (else it would be drawn shorter than
    // measured).
    text = text.substr(0, text.find('\0'));
    // Nor does the wrapped renderer draw an empty last line: line breaks and
    // spaces at the end would be measured and not drawn.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    if (text.empty() || !ready()) return best;
    auto attempt = [&](int px, TextFit& f) {
        if (!SetSize(px)) return false;
        f.pixels = px;
        f.fits = Wrap(text, boxWidth, f) && f.height <= boxHeight;
        return f.fits;
    };
    // The largest size that fits: a label that fits at one size fits at
    // every smaller one, give or take a wrap falling differently, which the
    // search may miss by a pixel or two.
    // A label asked for below the smallest size (a tiny window) keeps its size.
    int hi = std::clamp(pixels, 1, kMaxPixels), lo = std::min(kMinPixels, hi);
    TextFit f;
    if (attempt(hi, f)) return f;
    if (!attempt(lo, best)) return best; // spills over even at the smallest size
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (attempt(mid, f)) {
            lo = mid;
            best = f;
        } else {
            hi = mid;
        }
    }
    return best;
}

SDL_Surface* TextFitter::Render(const TextFit& fit) {
    if (fit.lines.empty() || !ready() || !SetSize(fit.pixels)) return nullptr;
    return TTF_RenderUTF8_Blended_Wrapped(font_, fit.lines.c_str(), SDL_Color{255, 255, 255, 255},
                                          0);
}

} // namespace zb::sdl
