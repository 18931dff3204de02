/*
 * Keeps timed calls in one unsorted list, each stamped with an absolute due time and a rising
 * sequence number. Update moves the due ones to a second list, sorts that and runs it, so
 * callbacks are free to add to or erase from the first list meanwhile. Owners are held by id and
 * looked up again just before a call runs.
 */
#include "platform/time/timers.h"

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/time/time.h"

#include <algorithm>

namespace zb {

bool Timers::Invoke(Component& target, const std::string& method, double delay) {
    const TypeInfo* type = target.type();
    const MethodInfo* m = type ? type->FindMethod(method) : nullptr;
    if (!m || m->param != MessageArg::Kind::None) {
        world_.log().Error("Trying to Invoke method: " + (type ? type->name : std::string("?")) +
                           "." + method + " couldn't be called.");
        return false;
    }
    // The raw pointer is only used after Update has resolved the owner's id, so it is not followed
    // once the component is gone.
    Component* raw = &target;
    calls_.push_back({target.id(), world_.time().time() + delay, nextSeq_++, method,
                      [raw, m] { m->call(*raw, MessageArg::None()); }});
    return true;
}

void Timers::After(Component& owner, double delay, std::function<void()> fn) {
    calls_.push_back({owner.id(), world_.time().time() + delay, nextSeq_++, {}, std::move(fn)});
}

void Timers::CancelAll(const Component& owner) {
    // Matching is by owner alone, so named calls and waits both go.
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const Call& c) { return c.owner == owner.id(); }),
                 calls_.end());
}

bool Timers::IsInvoking(const Component& owner, const std::string& method) const {
    for (const Call& c : calls_)
        if (c.owner == owner.id() && c.method == method) return true;
    return false;
}

void Timers::Update() {
    // The same microsecond of slack as tweens: summed frame steps must not
    // make a call due at exactly 1.8 s wait a frame longer.
    const double now = world_.time().time() + 1e-6;
    running_.clear();
    // Calls that are not yet due slide down over the gaps, keeping their order.
    size_t keep = 0;
    for (size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].due <= now)
            running_.push_back(std::move(calls_[i]));
        else if (keep != i)
            calls_[keep++] = std::move(calls_[i]);
        else
            ++keep;
    }
    // The list must be whole again before any callback runs, because callbacks may append to it.
    calls_.resize(keep);
    if (running_.empty()) return;
    std::sort(running_.begin(), running_.end(), [](const Call& a, const Call& b) {
        // Sequence numbers are unique, so ties are settled: of two calls due at 2.0, number 3 runs
        // before number 5.
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (Call& c : running_) {
        // The owner may have gone during this very pass.
        Component* owner = world_.Resolve(c.owner);
        if (!owner || owner->object().destroyPending()) continue;
        c.fn();
    }
    running_.clear();
}

void Timers::Purge() {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const Call& c) { return !world_.Resolve(c.owner); }),
                 calls_.end());
}

} // namespace zb
