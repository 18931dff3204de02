/*
 * Rewrites the opening svg tag by text search, without an XML parser. StretchSvg finds the
 * attributes as offsets into a copy, derives a viewBox from width and height when the tag has
 * none, then erases the old attributes and inserts the new ones. The offsets describe the unedited
 * text, so every lookup must come before the first erase.
 */
#include "platform/backends/sdl/svg_size.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace zb::sdl {

namespace {

struct Attr {
    size_t begin = std::string::npos, end = 0; // the whole ` name="value"`
    std::string value;
};

// Finds attribute `name` inside the tag text [from, to).
Attr FindAttr(const std::string& s, size_t from, size_t to, std::string_view name) {
    Attr a;
    size_t i = from;
    while ((i = s.find(name, i)) != std::string::npos && i < to) {
        size_t j = i + name.size();
        // Whitespace before the name rules out longer names that end in it, such as stroke-width
        // for width. The search starts past "<svg", so i - 1 is in range.
        bool whole = std::isspace(static_cast<unsigned char>(s[i - 1])) != 0;
        while (j < to && std::isspace(static_cast<unsigned char>(s[j])))
            ++j;
        if (whole && j < to && s[j] == '=') {
            ++j;
            while (j < to && std::isspace(static_cast<unsigned char>(s[j])))
                ++j;
            if (j < to && (s[j] == '"' || s[j] == '\'')) {
                size_t close = s.find(s[j], j + 1);
                if (close != std::string::npos && close < to) {
                    a.begin = i - 1;
                    a.end = close + 1;
                    a.value = s.substr(j + 1, close - j - 1);
                    return a;
                }
            }
        }
        i += name.size();
    }
    return a;
}

// A plain length ("64", "64px"); 0 for percentages and other units.
double Length(const std::string& v) {
    char* end = nullptr;
    double d = std::strtod(v.c_str(), &end);
    // strtod stops at the unit: "64px" leaves "px" and gives 64, "100%" leaves "%" and gives 0.
    std::string_view unit(end);
    return (unit.empty() || unit == "px") && d > 0 ? d : 0;
}

} // namespace

std::string StretchSvg(const std::string& svg, int w, int h) {
    size_t tag = svg.find("<svg");
    if (tag == std::string::npos) return svg;
    size_t close = svg.find('>', tag);
    if (close == std::string::npos) return svg;
    std::string out = svg;
    Attr width = FindAttr(out, tag + 4, close, "width");
    Attr height = FindAttr(out, tag + 4, close, "height");
    Attr view = FindAttr(out, tag + 4, close, "viewBox");
    std::string viewBox;
    if (view.begin == std::string::npos) {
        double vw = Length(width.value), vh = Length(height.value);
        if (vw <= 0 || vh <= 0) return svg;
        // Cutting at 'p' drops a "px": width 64px and height 32 give viewBox="0 0 64 32".
        viewBox = " viewBox=\"0 0 " + width.value.substr(0, width.value.find('p')) + " " +
                  height.value.substr(0, height.value.find('p')) + "\"";
    }
    // Drop the old size attributes, last first so the offsets stay right.
    Attr aspect = FindAttr(out, tag + 4, close, "preserveAspectRatio");
    Attr* drop[] = {&width, &height, &aspect};
    for (int pass = 0; pass < 3; ++pass) {
        Attr* last = nullptr;
        for (Attr* a : drop)
            if (a->begin != std::string::npos && (!last || a->begin > last->begin)) last = a;
        if (!last) break;
        out.erase(last->begin, last->end - last->begin);
        // Marks the attribute as done, so the next pass picks the one before it.
        last->begin = std::string::npos;
    }
    // tag + 4 is still right, since the erased text all lay after it.
    out.insert(tag + 4, " width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
                            "\" preserveAspectRatio=\"none\"" + viewBox);
    return out;
}

} // namespace zb::sdl
