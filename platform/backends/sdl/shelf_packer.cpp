#include "platform/backends/sdl/shelf_packer.h"

namespace zb::sdl {

std::optional<PackedSpot> ShelfPacker::Insert(int w, int h) {
    if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
    // The lowest shelf that fits, wasting as little height as possible.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_)
        if (h <= s.height && width_ - s.used >= w && (!best || s.height < best->height)) best = &s;
    if (!best) {
        if (height_ - top_ < h) return std::nullopt;
        shelves_.push_back({top_, h, 0});
        top_ += h;
        best = &shelves_.back();
    }
    PackedSpot spot{best->used, best->y};
    best->used += w;
    return spot;
}

} // namespace zb::sdl
