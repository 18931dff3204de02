// Idle CPU: the selection scene left alone, the share of a core used over
// ten seconds once start-up is over (from 2 s to 12 s after the start),
// against the bare SDL window presenting a cleared frame at 60 Hz over the
// same stretch.
#include "limits.h"

namespace zblimits {

Result IdleCpu(Context& ctx) {
    Result r;
    r.goal = "<= 10 % of a core";
    std::string why;
    const IdleRuns& idle = ctx.Idle(why);
    if (!why.empty()) {
        r.skipped = true;
        r.notes.push_back(why);
        return r;
    }
    r.measured = Percent(idle.gameShare) + " of a core";
    r.reference = "bare SDL window: " + Percent(idle.bareShare);
    r.ratio = idle.bareShare > 0 ? idle.gameShare / idle.bareShare : 0;
    r.met = idle.gameShare <= 0.10;
    r.notes.push_back("presents a second meanwhile: game " + Fixed(idle.gameRate, 2) +
                      ", bare window " + Fixed(idle.bareRate, 2));
    return r;
}

} // namespace zblimits
