#include "platform/physics2d/physics.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics2d/collider.h"

#include <algorithm>

namespace zb {

void Physics2D::Register(Collider2D& c) {
    colliders_.push_back(&c);
}

void Physics2D::Unregister(Collider2D& c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

void Physics2D::Clear() {
    live_.clear();
    touching_.clear();
    next_.clear();
    entered_.clear();
}

void Physics2D::UpdateTriggers() {
    next_.clear();
    entered_.clear();
    // Only pairs with a trigger count, and most frames have no live trigger:
    // then nothing touches and nothing else needs looking at.
    bool anyTrigger = false;
    for (const Collider2D* c : colliders_)
        if (c->isTrigger && c->live()) {
            anyTrigger = true;
            break;
        }
    if (!anyTrigger) {
        touching_.clear();
        return;
    }
    // Bounds once per live collider, then each trigger against the others.
    live_.clear();
    for (Collider2D* c : colliders_)
        if (c->live()) live_.push_back({c, c->bounds()});
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        const Live& a = live_[i];
        if (!a.collider->isTrigger) continue; // triggers are few: trigger x all
        for (size_t j = 0; j < n; ++j) {
            const Live& b = live_[j];
            if (j == i || (b.collider->isTrigger && j < i)) continue; // each pair once
            if (&a.collider->object() == &b.collider->object()) continue;
            if (!a.bounds.Intersects(b.bounds)) continue;
            ComponentId ia = a.collider->id(), ib = b.collider->id();
            Pair p = ia.index < ib.index ? Pair{ia, ib} : Pair{ib, ia};
            next_.push_back(p);
            if (std::find(touching_.begin(), touching_.end(), p) == touching_.end())
                entered_.push_back(p);
        }
    }
    std::swap(touching_, next_);
    // Delivered after the pass: callbacks may disable, move or remove either side.
    for (const Pair& p : entered_) {
        for (int side = 0; side < 2; ++side) {
            auto* self = world_.Resolve<Collider2D>(side == 0 ? p.a : p.b);
            auto* other = world_.Resolve<Collider2D>(side == 0 ? p.b : p.a);
            if (!self || !other) break;
            Object& o = self->object();
            for (size_t k = 0; k < o.components().size(); ++k) {
                Component* c = o.components()[k].get();
                if (c->isActiveAndEnabled()) c->OnTriggerEnter2D(*other);
                if (!world_.Resolve<Collider2D>(side == 0 ? p.b : p.a)) break;
            }
        }
    }
}

} // namespace zb
