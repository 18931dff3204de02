#pragma once
// A scripted animation: a list of steps, each starting a tween; the next step
// begins when that tween completes (or, with `nextAtStart`, as soon as it
// starts). A step that starts no tween hands over at once, in the same frame.
// Steps run from tween callbacks, so a timeline needs no owner: when its
// tweens are dropped (their target or link gone), the rest never runs.
#include "platform/tween/tweens.h"

#include <functional>
#include <vector>

namespace zb {

struct TimelineStep {
    std::function<TweenRef()> run;
    bool nextAtStart = false;
};

// Runs the first step now.
void RunTimeline(std::vector<TimelineStep> steps);

} // namespace zb
