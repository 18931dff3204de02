#include "platform/render/dirty_rects.h"

#include <algorithm>
#include <cmath>

namespace zb {

namespace {

// Sharing an edge counts: two parts side by side draw as cheaply as one.
bool Meet(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

PixelRect Join(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace

void DirtyRects::Add(const Rect& r, int outW, int outH) {
    const int x0 = std::max(0, static_cast<int>(std::floor(r.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(r.y)));
    const int x1 = std::min(outW, static_cast<int>(std::ceil(r.x + r.w)));
    const int y1 = std::min(outH, static_cast<int>(std::ceil(r.y + r.h)));
    if (x1 > x0 && y1 > y0) rects_.push_back({x0, y0, x1 - x0, y1 - y0});
}

void DirtyRects::Merge() {
    // A joined part may now meet one already passed: start over until a
    // whole pass joins nothing (a frame has a handful of parts).
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects_.size() && !joined; ++i)
            for (size_t j = i + 1; j < rects_.size(); ++j)
                if (Meet(rects_[i], rects_[j])) {
                    rects_[i] = Join(rects_[i], rects_[j]);
                    rects_.erase(rects_.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
    }
}

long long DirtyRects::area() const {
    long long a = 0;
    for (const PixelRect& r : rects_)
        a += r.area();
    return a;
}

} // namespace zb
