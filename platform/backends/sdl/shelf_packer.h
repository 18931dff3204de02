#pragma once
// Places rectangles on a fixed-size page in rows ("shelves"): each row is as
// tall as the first rectangle put on it. Simple, fast and good enough for
// sprites of a few similar heights.
#include <optional>
#include <vector>

namespace zb::sdl {

struct PackedSpot {
    int x = 0, y = 0;
};

class ShelfPacker {
public:
    ShelfPacker(int width, int height) : width_(width), height_(height) {}
    // A free spot for a w x h rectangle, or nullopt when the page is full.
    std::optional<PackedSpot> Insert(int w, int h);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Shelf {
        int y, height, used;
    };
    int width_, height_;
    int top_ = 0; // where the next shelf starts
    std::vector<Shelf> shelves_;
};

} // namespace zb::sdl
