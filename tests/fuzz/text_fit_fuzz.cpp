// Fitting a label into its box. The first three bytes are the font size
// (1 to 64 pixels) and the box (2 to 512 by 1 to 256 pixels), the rest is
// the text, any bytes (up to a NUL byte). The fit keeps the text's words in
// order, never grows the label past its own size, stays in the box when it
// says it fits, and the label is drawn exactly as measured.
#include "fuzz/fuzz_target.h"
#include "platform/backends/sdl/font_lookup.h"
#include "platform/backends/sdl/text_fit.h"

#include <SDL.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::string word;
    for (const char c : s + " ") {
        if (c == ' ' || c == '\n') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

zb::sdl::TextFitter& Fitter() {
    static zb::sdl::TextFitter* fitter = [] {
        std::string error;
        const std::string font = zb::sdl::FindFont(ZB_CONTENT_DIR, error);
        ZB_FUZZ_CHECK(!font.empty(), error);
        auto* f = new zb::sdl::TextFitter(font);
        ZB_FUZZ_CHECK(f->ready(), f->error());
        return f;
    }();
    return *fitter;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 600) return 0;
    const int pixels = 1 + data[0] % 64, boxW = 2 + data[1] * 2, boxH = 1 + data[2];
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    zb::sdl::TextFitter& fitter = Fitter();
    const zb::sdl::TextFit fit = fitter.Fit(text, pixels, boxW, boxH);
    // A label ends at a NUL byte, as the font's functions read it, and line
    // breaks and spaces at its end are not drawn.
    std::string shown = text.substr(0, text.find('\0'));
    while (!shown.empty() && (shown.back() == '\n' || shown.back() == ' '))
        shown.pop_back();
    if (shown.empty()) {
        ZB_FUZZ_CHECK(fit.lines.empty() && fit.width == 0, "no text, no label");
        return 0;
    }
    ZB_FUZZ_CHECK(fit.pixels >= 1 && fit.pixels <= pixels,
                  "the size is the label's own or smaller: " + std::to_string(fit.pixels));
    ZB_FUZZ_CHECK(!fit.fits || (fit.width <= boxW && fit.height <= boxH),
                  "a label that fits is inside its box");
    ZB_FUZZ_CHECK(Words(fit.lines) == Words(shown), "the words stay, in order");
    if (SDL_Surface* drawn = fitter.Render(fit)) {
        ZB_FUZZ_CHECK(drawn->w == fit.width && drawn->h == fit.height, "drawn as measured");
        SDL_FreeSurface(drawn);
    }
    return 0;
}
