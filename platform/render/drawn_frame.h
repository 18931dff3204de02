#pragma once
// The picture a back end last put on screen, kept as the draw list it came
// from, so that a new list can be told apart from it: the same list draws
// the same picture, and a list whose first items are the same shares the
// layers under them. The names are copied, as a list's own point into the
// world and do not outlive its frame.
#include "platform/render/draw_list.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zb {

class DrawnFrame {
public:
    // `list`, drawn into an output of `outW` x `outH` pixels, is now shown.
    void Remember(const DrawList& list, int outW, int outH);
    // Nothing is taken as shown (the picture was lost, or never drawn).
    void Forget() { known_ = false; }
    bool known() const { return known_; }

    // How many leading items of `list` are the same, in the same order, as
    // the shown picture's; 0 when the output, viewport or background differ.
    size_t SamePrefix(const DrawList& list, int outW, int outH) const;
    // Whether `list` would draw exactly the shown picture from its item
    // `from` up (same output, viewport, background and number of items).
    bool SameFrom(const DrawList& list, size_t from, int outW, int outH) const;
    // Whether item `i` of `list` is the shown picture's item `i`.
    bool SameAt(const DrawList& list, size_t i, int outW, int outH) const {
        return SameFrame(list, outW, outH) && i < list.items.size() && i < items_.size() &&
               SameItem(list, i, i);
    }
    // Whether item `i` of `list` is the shown picture's item `shown`.
    bool SameAs(const DrawList& list, size_t i, size_t shown, int outW, int outH) const {
        return SameFrame(list, outW, outH) && i < list.items.size() && shown < items_.size() &&
               SameItem(list, i, shown);
    }
    size_t size() const { return items_.size(); }
    bool Same(const DrawList& list, int outW, int outH) const {
        return SameFrom(list, 0, outW, outH);
    }

private:
    bool SameFrame(const DrawList& list, int outW, int outH) const;
    bool SameItem(const DrawList& list, size_t i, size_t shown) const;
    struct Kept {
        DrawItem item; // its name left empty: the name is in `names_`
        size_t nameAt = 0;
    };
    bool known_ = false;
    int outW_ = 0, outH_ = 0;
    Rect viewport_;
    Color background_;
    float windowScale_ = 0;
    std::vector<Kept> items_;
    std::string names_;
};

} // namespace zb
