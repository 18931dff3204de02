/*
 * Keeps its own copy of the last shown draw list and compares new lists against it. Remember
 * stores the frame-wide values and the items, with their names packed end to end in one string.
 * The comparisons look at the frame-wide values first, then at an item's look and its name. Floats
 * are compared exactly, so the smallest change in position or colour makes an item differ.
 */
#include "platform/render/drawn_frame.h"

#include <algorithm>

namespace zb {

namespace {

bool SameVec(const Vec2& a, const Vec2& b) {
    return a.x == b.x && a.y == b.y;
}

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Everything that decides an item's pixels but its name.
bool SameLook(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && SameVec(a.center, b.center) && SameVec(a.size, b.size) &&
           SameVec(a.refSize, b.refSize) && a.angle == b.angle && a.flipX == b.flipX &&
           a.flipY == b.flipY && a.color == b.color && a.fill == b.fill &&
           a.fontPixels == b.fontPixels && a.clip == b.clip;
}

} // namespace

void DrawnFrame::Remember(const DrawList& list, int outW, int outH) {
    known_ = true;
    outW_ = outW;
    outH_ = outH;
    viewport_ = list.viewport;
    background_ = list.background;
    windowScale_ = list.windowScale;
    // Kept memory is reused, so that remembering a frame like the last one
    // allocates nothing.
    names_.clear();
    items_.resize(list.items.size());
    for (size_t i = 0; i < list.items.size(); ++i) {
        Kept& k = items_[i];
        k.item = list.items[i];
        k.item.name = {};
        // Only the start is stored; a name ends where the next begins. Names "a.svg" and "bc"
        // start at 0 and 5.
        k.nameAt = names_.size();
        names_.append(list.items[i].name);
    }
}

bool DrawnFrame::SameFrame(const DrawList& list, int outW, int outH) const {
    // Forget leaves the old items in place, so `known_` has to be tested before anything is
    // compared with them.
    return known_ && outW == outW_ && outH == outH_ && SameRect(list.viewport, viewport_) &&
           list.background == background_ && list.windowScale == windowScale_;
}

bool DrawnFrame::SameItem(const DrawList& list, size_t i, size_t shown) const {
    const Kept& k = items_[shown];
    const DrawItem& now = list.items[i];
    // The last item has no successor, so its name runs to the end of `names_`.
    const size_t end = shown + 1 < items_.size() ? items_[shown + 1].nameAt : names_.size();
    return SameLook(now, k.item) &&
           now.name == std::string_view(names_).substr(k.nameAt, end - k.nameAt);
}

size_t DrawnFrame::SamePrefix(const DrawList& list, int outW, int outH) const {
    if (!SameFrame(list, outW, outH)) return 0;
    const size_t n = std::min(list.items.size(), items_.size());
    for (size_t i = 0; i < n; ++i)
        if (!SameItem(list, i, i)) return i;
    return n;
}

bool DrawnFrame::SameFrom(const DrawList& list, size_t from, int outW, int outH) const {
    // Equal counts are required because the loop alone would miss items added after the shown
    // ones.
    if (!SameFrame(list, outW, outH) || list.items.size() != items_.size()) return false;
    for (size_t i = from; i < items_.size(); ++i)
        if (!SameItem(list, i, i)) return false;
    return true;
}

} // namespace zb
