/*
 * Passes a component's requests on to the world of its object, with delayed calls going to that
 * world's timers.
 */
#include "platform/core/component.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/time/timers.h"

namespace zb {

World& Component::world() const {
    return object_->world();
}

void Component::Update() {
    // Set even when no object is attached yet; the world is told only if there is one.
    skipsUpdate_ = true;
    if (object_) object_->world().ComponentListsChanged();
}

void Component::AdvanceVisual(double) {
    skipsVisual_ = true;
    if (object_) object_->world().ComponentListsChanged();
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again must not notify the world.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    world().NotifyEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !removed_ && object_ && object_->activeInHierarchy();
}

void Component::Invoke(const std::string& method, double delay) {
    world().timers().Invoke(*this, method, delay);
}

} // namespace zb
