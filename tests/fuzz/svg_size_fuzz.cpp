// Sizing an SVG document to the pixels a sprite is drawn at. The input is the
// document (the game's own sprites seed it); the size comes from its length. The
// document is either left as it was or gets a root tag of exactly that size
// with everything before the root kept, none of the old size left in the tag
// and the rest of the document after it unchanged; sizing the result again
// changes nothing. A document taken for a plain square keeps that colour
// once sized.
#include "fuzz/fuzz_target.h"
#include "platform/backends/sdl/svg_size.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int w = 1 + static_cast<int>(size % 251), h = 1 + static_cast<int>(size % 97);
    const std::string svg(reinterpret_cast<const char*>(data), size);
    const std::string out = zb::sdl::StretchSvg(svg, w, h);
    if (const auto colour = zb::sdl::PlainSvgColour(svg))
        ZB_FUZZ_CHECK(zb::sdl::PlainSvgColour(out) == colour || out == svg,
                      "a plain square sized is the same plain square");
    if (out == svg) return 0;
    const std::string sized = "<svg width=\"" + std::to_string(w) + "\" height=\"" +
                              std::to_string(h) + "\" preserveAspectRatio=\"none\"";
    // (An input that holds the new tag's text already could hide where it went.)
    if (svg.find(sized) != std::string::npos) return 0;
    const size_t at = out.find(sized);
    ZB_FUZZ_CHECK(at != std::string::npos, "the root tag has the size asked for");
    ZB_FUZZ_CHECK(out.compare(0, at, svg, 0, at) == 0 && svg.compare(at, 4, "<svg") == 0,
                  "what comes before the root is kept");
    ZB_FUZZ_CHECK(zb::sdl::StretchSvg(out, w, h) == out, "sizing twice is sizing once");
    // Whatever follows the tag is the input's: both end alike from the
    // input's first '>' after its root on, when that '>' closes the tag (no
    // single quotes before it, and an even count of double ones).
    const size_t inClose = svg.find('>', at);
    ZB_FUZZ_CHECK(inClose != std::string::npos, "a sized root tag is closed");
    const std::string head = svg.substr(at, inClose - at);
    size_t quotes = 0;
    for (const char c : head)
        quotes += c == '"';
    if (head.find('\'') == std::string::npos && quotes % 2 == 0) {
        const size_t tail = svg.size() - inClose;
        ZB_FUZZ_CHECK(out.size() >= tail && out.compare(out.size() - tail, tail, svg, inClose) == 0,
                      "the document after the root tag is kept");
    }
    return 0;
}
