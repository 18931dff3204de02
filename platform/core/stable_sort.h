#pragma once
// A stable sort that never allocates, for the short lists sorted every frame
// (canvases, pointer layers, due ad events): std::stable_sort takes a
// temporary buffer from the heap each time.
#include <utility>

namespace zb {

template <class It, class Less> void StableSortSmall(It first, It last, Less less) {
    if (first == last) return;
    for (It i = first + 1; i != last; ++i) {
        auto value = std::move(*i);
        It j = i;
        for (; j != first && less(value, *(j - 1)); --j)
            *j = std::move(*(j - 1));
        *j = std::move(value);
    }
}

} // namespace zb
