#include "platform/backends/sdl/svg_size.h"

#include <cstdlib>
#include <string_view>
#include <vector>

namespace zb::sdl {

namespace {

bool Space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct Attr {
    std::string_view name, value;
    std::string_view text; // as written, with the space before it
};

// The root element's start tag: its attributes, and where they end (at the
// "/>" or ">"). Only what XML allows is taken; anything else leaves the
// document alone.
struct RootTag {
    size_t begin = 0;    // the '<' of "<svg"
    size_t attrsEnd = 0; // after the last attribute
    std::vector<Attr> attrs;
};

// Skips the prologue: the XML declaration, processing instructions,
// comments, a doctype and white space. The root's '<' or npos.
size_t RootStart(std::string_view s) {
    size_t i = 0;
    for (;;) {
        while (i < s.size() && Space(s[i]))
            ++i;
        if (s.compare(i, 4, "<!--") == 0) {
            const size_t end = s.find("-->", i + 4);
            if (end == std::string_view::npos) return std::string_view::npos;
            i = end + 3;
        } else if (s.compare(i, 2, "<?") == 0 || s.compare(i, 2, "<!") == 0) {
            // A doctype with an internal subset ([...]) is not worth reading.
            const size_t end = s.find('>', i + 2);
            if (end == std::string_view::npos || s.substr(i, end - i).find('[') != s.npos)
                return std::string_view::npos;
            i = end + 1;
        } else {
            return i < s.size() && s[i] == '<' ? i : std::string_view::npos;
        }
    }
}

bool ParseRoot(std::string_view s, RootTag& tag) {
    const size_t start = RootStart(s);
    if (start == std::string_view::npos || s.compare(start, 4, "<svg") != 0) return false;
    tag.begin = start;
    size_t i = start + 4;
    for (;;) {
        const size_t before = i;
        while (i < s.size() && Space(s[i]))
            ++i;
        if (i >= s.size()) return false;
        if (s[i] == '>' || s.compare(i, 2, "/>") == 0) {
            tag.attrsEnd = before;
            return true;
        }
        if (i == before) return false; // attributes are set apart by space
        const size_t nameStart = i;
        while (i < s.size() && !Space(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/' &&
               s[i] != '"' && s[i] != '\'')
            ++i;
        if (i == nameStart) return false;
        const std::string_view name = s.substr(nameStart, i - nameStart);
        while (i < s.size() && Space(s[i]))
            ++i;
        if (i >= s.size() || s[i] != '=') return false;
        ++i;
        while (i < s.size() && Space(s[i]))
            ++i;
        if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return false;
        const size_t close = s.find(s[i], i + 1);
        if (close == std::string_view::npos) return false;
        for (const Attr& a : tag.attrs)
            if (a.name == name) return false; // XML allows one of each
        tag.attrs.push_back(
            {name, s.substr(i + 1, close - i - 1), s.substr(before, close + 1 - before)});
        i = close + 1;
    }
}

// A plain length ("64", "64px"): its number as written, or empty for
// percentages, other units and anything that is not a positive number.
std::string PlainLength(std::string_view v) {
    while (!v.empty() && Space(v.front()))
        v.remove_prefix(1);
    while (!v.empty() && Space(v.back()))
        v.remove_suffix(1);
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    const std::string number(v);
    char* end = nullptr;
    const double d = std::strtod(number.c_str(), &end);
    return !number.empty() && *end == '\0' && d > 0 ? number : std::string();
}

} // namespace

std::string StretchSvg(const std::string& svg, int w, int h) {
    RootTag tag;
    if (!ParseRoot(svg, tag)) return svg;
    const Attr *width = nullptr, *height = nullptr, *view = nullptr;
    for (const Attr& a : tag.attrs) {
        if (a.name == "width") width = &a;
        if (a.name == "height") height = &a;
        if (a.name == "viewBox") view = &a;
    }
    std::string viewBox;
    if (!view) {
        const std::string vw = width ? PlainLength(width->value) : std::string();
        const std::string vh = height ? PlainLength(height->value) : std::string();
        if (vw.empty() || vh.empty()) return svg;
        viewBox = " viewBox=\"0 0 " + vw + " " + vh + "\"";
    }
    // A new start tag: the size, then every other attribute as it was
    // written; the document around it stays byte for byte.
    std::string out = svg.substr(0, tag.begin);
    out += "<svg width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" preserveAspectRatio=\"none\"" + viewBox;
    for (const Attr& a : tag.attrs)
        if (a.name != "width" && a.name != "height" && a.name != "preserveAspectRatio")
            out += a.text;
    out.append(svg, tag.attrsEnd, std::string::npos);
    return out;
}

} // namespace zb::sdl
