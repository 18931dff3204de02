#include "platform/backends/sdl/svg_size.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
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

// The start tag `<name ...` at `start`.
bool ParseTag(std::string_view s, size_t start, std::string_view name, RootTag& tag) {
    if (start == std::string_view::npos || s.compare(start, 1, "<") != 0 ||
        s.compare(start + 1, name.size(), name) != 0)
        return false;
    tag.begin = start;
    size_t i = start + 1 + name.size();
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

bool ParseRoot(std::string_view s, RootTag& tag) {
    return ParseTag(s, RootStart(s), "svg", tag);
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

const Attr* Find(const RootTag& tag, std::string_view name) {
    for (const Attr& a : tag.attrs)
        if (a.name == name) return &a;
    return nullptr;
}

bool OnlyAttrs(const RootTag& tag, std::initializer_list<std::string_view> names) {
    for (const Attr& a : tag.attrs)
        if (std::find(names.begin(), names.end(), a.name) == names.end()) return false;
    return true;
}

// White space and comments from `i` on; where they end, or npos.
size_t SkipFiller(std::string_view s, size_t i) {
    for (;;) {
        while (i < s.size() && Space(s[i]))
            ++i;
        if (s.compare(i, 4, "<!--") != 0) return i;
        const size_t end = s.find("-->", i + 4);
        if (end == std::string_view::npos) return end;
        i = end + 3;
    }
}

// A plain number ("0", "64", "64px"), or a negative value for anything else.
double PlainNumber(const Attr* a) {
    if (!a) return -1;
    const std::string n = PlainLength(a->value);
    return n.empty() ? (a->value == "0" ? 0 : -1) : std::strtod(n.c_str(), nullptr);
}

int HexDigit(char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

// "#rgb" or "#rrggbb" as 0xRRGGBB.
std::optional<uint32_t> HexColour(std::string_view v) {
    if (v.size() != 4 && v.size() != 7) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    uint32_t out = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        const int d = HexDigit(v[i]);
        if (d < 0) return std::nullopt;
        out = out << 4 | static_cast<uint32_t>(d);
        if (v.size() == 4) out = out << 4 | static_cast<uint32_t>(d);
    }
    return out;
}

} // namespace

std::optional<uint32_t> PlainSvgColour(std::string_view svg) {
    RootTag root;
    // Sized for drawing (StretchSvg) it is stretched over the picture: still
    // all of it.
    const Attr* aspect = nullptr;
    if (!ParseRoot(svg, root) ||
        !OnlyAttrs(root,
                   {"xmlns", "version", "width", "height", "viewBox", "preserveAspectRatio"}) ||
        ((aspect = Find(root, "preserveAspectRatio")) && aspect->value != "none"))
        return std::nullopt;
    // The drawing's own coordinates: its viewBox, else its size.
    double x0 = 0, y0 = 0, vw = 0, vh = 0;
    if (const Attr* view = Find(root, "viewBox")) {
        std::string numbers(view->value);
        for (char& c : numbers)
            if (c == ',') c = ' ';
        char* at = numbers.data();
        double v[4];
        for (double& d : v) {
            char* end = nullptr;
            d = std::strtod(at, &end);
            if (end == at) return std::nullopt;
            at = end;
        }
        while (*at && Space(*at))
            ++at;
        if (*at) return std::nullopt;
        x0 = v[0], y0 = v[1], vw = v[2], vh = v[3];
    } else {
        vw = PlainNumber(Find(root, "width"));
        vh = PlainNumber(Find(root, "height"));
    }
    if (!(vw > 0 && vh > 0)) return std::nullopt;
    size_t i = root.attrsEnd;
    if (svg.compare(i, 1, ">") != 0) return std::nullopt;
    RootTag rect;
    if (!ParseTag(svg, SkipFiller(svg, i + 1), "rect", rect) ||
        !OnlyAttrs(rect, {"x", "y", "width", "height", "fill"}))
        return std::nullopt;
    // The rectangle covers the drawing exactly (x and y default to 0).
    const Attr *x = Find(rect, "x"), *y = Find(rect, "y"), *fill = Find(rect, "fill");
    if ((x ? PlainNumber(x) : 0) != x0 || (y ? PlainNumber(y) : 0) != y0 ||
        PlainNumber(Find(rect, "width")) != vw || PlainNumber(Find(rect, "height")) != vh || !fill)
        return std::nullopt;
    const std::optional<uint32_t> colour = HexColour(fill->value);
    i = rect.attrsEnd;
    if (!colour || svg.compare(i, 2, "/>") != 0) return std::nullopt;
    i = SkipFiller(svg, i + 2);
    if (svg.compare(i, 6, "</svg>") != 0) return std::nullopt;
    i = SkipFiller(svg, i + 6);
    return i == svg.size() ? colour : std::nullopt;
}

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
