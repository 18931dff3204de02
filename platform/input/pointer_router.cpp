/*
 * Turns the frame's pointer state into callbacks on scene objects. Route hit-tests the layers at a
 * press and stores the ids of the hit object and its enabled components; drags, the release and
 * the click then go to that stored list. Layers are held as plain pointers, so each must be
 * removed before it is destroyed.
 */
#include "platform/input/pointer_router.h"

#include "platform/core/stable_sort.h"

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

#include <algorithm>

namespace zb {

void PointerRouter::Add(PointerLayer& layer) {
    layers_.push_back(&layer);
}

void PointerRouter::Remove(PointerLayer& layer) {
    layers_.erase(std::remove(layers_.begin(), layers_.end(), &layer), layers_.end());
}

Object* PointerRouter::HitTest(Vec2 screen) const {
    // Sorting a copy leaves layers_ in the order of adding, which decides between equal orders.
    sorted_.assign(layers_.begin(), layers_.end());
    StableSortSmall(sorted_.begin(), sorted_.end(), [](PointerLayer* a, PointerLayer* b) {
        if (a->pointerBand() != b->pointerBand()) return a->pointerBand() > b->pointerBand();
        return a->pointerOrder() > b->pointerOrder();
    });
    for (PointerLayer* layer : sorted_)
        if (Object* hit = layer->PointerHit(screen)) return hit;
    return nullptr;
}

void PointerRouter::Route(const Input& in) {
    // Each call resolves its target again: a callback may remove components
    // or destroy the object.
    auto deliver = [this](void (Component::*callback)()) {
        // The size is read on each turn because a callback may reach Forget, which empties
        // targets_.
        for (size_t i = 0; i < targets_.size(); ++i)
            if (Component* c = world_.Resolve(targets_[i]); c && c->isActiveAndEnabled())
                (c->*callback)();
    };
    if (in.pointerDown()) {
        // A release while input was blocked never reached the branch below, so an old press may
        // still be stored.
        Forget();
        if (Object* hit = HitTest(in.pointer())) {
            pressed_ = hit->id();
            for (const auto& c : hit->components())
                if (c->isActiveAndEnabled()) targets_.push_back(c->id());
            deliver(&Component::OnPointerDown);
        }
    }
    // Held is already true in the down frame, so a drag follows the press at once.
    if (in.pointerHeld()) deliver(&Component::OnPointerDrag);
    if (in.pointerUp()) {
        deliver(&Component::OnPointerUp);
        if (Object* pressed = world_.Resolve(pressed_); pressed && HitTest(in.pointer()) == pressed)
            deliver(&Component::OnPointerClick);
        Forget();
    }
}

void PointerRouter::Forget() {
    pressed_ = {};
    targets_.clear();
}

} // namespace zb
