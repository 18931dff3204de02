// Peak memory of a whole round played by the bot in a window (menu,
// selection, a treatment, back to the selection), against the bare SDL
// window's peak over a few seconds of presenting: resident memory at its
// highest, as the kernel counts it. The first round (every sprite drawn
// from SVG into an empty cache, fresh data) is the one shown; the second,
// from the cache the first left, is noted beside it.
#include "limits.h"

namespace zblimits {

Result WindowMemory(Context& ctx) {
    Result r;
    r.goal = "1st <= bare + 20 MiB, 2nd <= bare + 24 MiB";
    std::string why;
    const Run& round = ctx.WindowedRound(why);
    const Run& first = ctx.FirstWindowedRound(why);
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
    const auto over = [&](const Run& run) {
        return static_cast<double>(run.maxRssKiB - b.maxRssKiB);
    };
    r.measured = MiB(static_cast<double>(first.maxRssKiB)) + " the 1st round";
    r.reference = "bare SDL window: " + MiB(static_cast<double>(b.maxRssKiB));
    r.ratio = static_cast<double>(first.maxRssKiB) / static_cast<double>(b.maxRssKiB);
    r.met = over(first) <= 20 * 1024 && over(round) <= 24 * 1024;
    r.notes.push_back("the 1st round (sprites drawn from SVG, fresh data): bare + " +
                      MiB(over(first)) + " in " + Fixed(first.wallSeconds, 0) + " s");
    if (ctx.quick())
        r.notes.push_back("quick mode: no 2nd round played");
    else
        r.notes.push_back("the 2nd round (sprites from the cache the 1st left): " +
                          MiB(static_cast<double>(round.maxRssKiB)) + ", bare + " +
                          MiB(over(round)) + " in " + Fixed(round.wallSeconds, 0) + " s");
    return r;
}

} // namespace zblimits
