#pragma once
// The collider list and the trigger pass (frame step 5): pairs in which at
// least one collider is a trigger and that began to overlap this frame get
// OnTriggerEnter2D, delivered after the whole pass, to every live component of
// each side. Either side may be gone by the time an event is delivered; such
// events are dropped.
#include "platform/core/handle.h"
#include "platform/physics2d/collider.h"

#include <cstdint>
#include <vector>

namespace zb {

class Collider2D;
class World;

class Physics2D {
public:
    explicit Physics2D(World& world) : world_(world) {}
    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);
    const std::vector<Collider2D*>& colliders() const { return colliders_; }

    void UpdateTriggers();
    void Clear();

private:
    struct Pair {
        ComponentId a, b; // a < b by index
        bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
    };
    struct Live {
        Collider2D* collider;
        Bounds bounds;
    };
    World& world_;
    std::vector<Collider2D*> colliders_;
    std::vector<Live> live_; // reused every pass: no allocation per frame
    std::vector<Pair> touching_, next_, entered_;
};

} // namespace zb
