// Peak memory of a whole round played by the bot in a window (menu,
// selection, a treatment, back to the selection), against the bare SDL
// window's peak over a few seconds of presenting: resident memory at its
// highest, as the kernel counts it.
#include "limits.h"

namespace zblimits {

Result WindowMemory(Context& ctx) {
    Result r;
    r.goal = "<= bare + 24 MiB";
    std::string why;
    const Run& round = ctx.WindowedRound(why);
    if (!why.empty()) {
        r.skipped = true;
        r.notes.push_back(why);
        return r;
    }
    Command bare;
    bare.args = {BareBinary(), "--seconds", "5"};
    bare.window = true;
    Run b = ctx.Start(bare);
    if (b.status != 0) {
        r.skipped = true;
        r.notes.push_back("the bare window did not run: " + b.output.substr(0, 300));
        return r;
    }
    r.measured = MiB(static_cast<double>(round.maxRssKiB));
    r.reference = "bare SDL window: " + MiB(static_cast<double>(b.maxRssKiB));
    r.ratio = static_cast<double>(round.maxRssKiB) / static_cast<double>(b.maxRssKiB);
    const double over = static_cast<double>(round.maxRssKiB - b.maxRssKiB);
    r.met = over <= 24 * 1024;
    r.notes.push_back("bare + " + MiB(over) + "; the round took " + Fixed(round.wallSeconds, 0) +
                      " s" +
                      (ctx.quick() ? " (the first round, its sprites drawn from SVG)"
                                   : " (a second round: sprites from the cache the first left)"));
    return r;
}

} // namespace zblimits
