#pragma once
// Generational handles: a handle whose target is gone resolves to nothing
// instead of to freed memory. Timed calls and waits (their owner), trigger
// pairs, the pointer's pressed object and the game state's surviving
// services hold these.
// Tweens are the one exception, for speed: they write through pointers to
// their targets, and the world cancels every tween of an object or component
// (Tweens::Cancel) when it is destroyed or removed, before its memory goes;
// what the caller keeps of a tween is a TweenRef, itself a generational
// handle.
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
