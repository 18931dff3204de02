#pragma once
// Timed calls of a component's operation by name, and waits (a callback after
// a delay), both in scaled game time and both owned by a component: when the
// component or its object is gone the call is dropped silently.
#include "platform/core/handle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zb {

class Component;
class World;

class Timers {
public:
    explicit Timers(World& world) : world_(world) {}

    // Calls `method` (a registered no-argument operation of `target`) when
    // `delay` seconds of game time have passed. Returns false (and logs) when
    // the operation is unknown.
    bool Invoke(Component& target, const std::string& method, double delay);
    // Runs `fn` after `delay` seconds of game time, while `owner` exists.
    void After(Component& owner, double delay, std::function<void()> fn);
    // Cancels every pending call owned by `owner`.
    void CancelAll(const Component& owner);
    bool IsInvoking(const Component& owner, const std::string& method) const;

    // Frame step 6: runs the calls that are due at the current game time, in
    // order of due time, then of scheduling. Calls scheduled while this runs
    // wait for the next frame.
    void Update();
    // Drops calls whose owner is gone (after a scene unload).
    void Purge();
    size_t pending() const { return calls_.size(); }

private:
    struct Call {
        ComponentId owner;
        double due;
        uint64_t seq;
        std::string method; // empty for a wait
        std::function<void()> fn;
    };
    World& world_;
    std::vector<Call> calls_;
    std::vector<Call> running_;
    uint64_t nextSeq_ = 0;
};

} // namespace zb
