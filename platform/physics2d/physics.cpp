#include "platform/physics2d/physics.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics2d/collider.h"

#include <algorithm>

namespace zb {

void Physics2D::Register(Collider2D& c) { colliders_.push_back(&c); }

void Physics2D::Unregister(Collider2D& c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

void Physics2D::Clear() {
    touching_.clear();
    next_.clear();
    entered_.clear();
}

void Physics2D::UpdateTriggers() {
    next_.clear();
    entered_.clear();
    const size_t n = colliders_.size();
    for (size_t i = 0; i < n; ++i) {
        Collider2D* a = colliders_[i];
        if (!a->live()) continue;
        for (size_t j = i + 1; j < n; ++j) {
            Collider2D* b = colliders_[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->object() == &b->object()) continue;
            if (!a->Overlaps(*b)) continue;
            Pair p = a->id().index < b->id().index ? Pair{a->id(), b->id()} : Pair{b->id(), a->id()};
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
