#pragma once
// The parts of a kept picture that a frame must draw again: the places where
// the things drawn anew were last frame and are now, in whole pixels. Places
// that overlap are joined until none do, so that every place given lies
// wholly inside one part and no part cuts through another's: what is drawn
// into a part stays inside it without a clip.
#include "platform/input/screen.h"

#include <vector>

namespace zb {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    long long area() const { return static_cast<long long>(w) * h; }
};

class DirtyRects {
public:
    void Clear() { rects_.clear(); }
    // `r`, rounded out to whole pixels and cut to the `outW` x `outH` output;
    // nothing when it lies outside.
    void Add(const Rect& r, int outW, int outH);
    // Joins the parts until no two overlap or touch.
    void Merge();
    const std::vector<PixelRect>& rects() const { return rects_; }
    long long area() const;

private:
    std::vector<PixelRect> rects_;
};

} // namespace zb
