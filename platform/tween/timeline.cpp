/*
 * Runs a list of steps by hanging the rest of the list on the current step's tween as a callback.
 */
#include "platform/tween/timeline.h"

#include <memory>

namespace zb {

namespace {

using Steps = std::shared_ptr<const std::vector<TimelineStep>>;

void RunFrom(const Steps& steps, size_t i) {
    for (; i < steps->size(); ++i) {
        TweenRef tween = (*steps)[i].run();
        if (!tween.alive()) continue;
        // The callback shares ownership of the list, which lives until the last such callback is
        // released. It replaces one the step itself set for the same event.
        auto next = [steps, i] { RunFrom(steps, i + 1); };
        if ((*steps)[i].nextAtStart)
            tween.OnStart(next);
        else
            tween.OnComplete(next);
        return;
    }
}

} // namespace

void RunTimeline(std::vector<TimelineStep> steps) {
    RunFrom(std::make_shared<const std::vector<TimelineStep>>(std::move(steps)), 0);
}

} // namespace zb
