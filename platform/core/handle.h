#pragma once
// Generational handles: a handle whose target is gone resolves to nothing
// instead of to freed memory. Tweens, timed calls and buffered events hold
// these, never raw pointers.
#include <cstdint>
#include <limits>

namespace zb {

struct ObjectId {
    uint32_t index = std::numeric_limits<uint32_t>::max();
    uint32_t generation = 0;
    bool operator==(const ObjectId& o) const {
        return index == o.index && generation == o.generation;
    }
    bool operator!=(const ObjectId& o) const { return !(*this == o); }
};

struct ComponentId {
    uint32_t index = std::numeric_limits<uint32_t>::max();
    uint32_t generation = 0;
    bool operator==(const ComponentId& o) const {
        return index == o.index && generation == o.generation;
    }
    bool operator!=(const ComponentId& o) const { return !(*this == o); }
};

} // namespace zb
