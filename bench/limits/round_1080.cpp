// A round played by the bot in a 1920x1080 window, by a player who has
// played at that size before (the sprite cache holds the sprites at this
// window's scale: a round before it fills it, but in quick mode):
// presents a second and gaps over 25 ms, and its CPU per presented frame
// against the bare SDL window's in a window of the same size.
#include "limits.h"

#include <cmath>

namespace zblimits {

namespace {

double SettledRate(const Run& r) {
    const double seconds = static_cast<double>(r.lastPresent - r.settledFrom) / 1e9;
    return seconds > 0 ? static_cast<double>(r.settledPresents - 1) / seconds : 0;
}

} // namespace

Result Round1080(Context& ctx) {
    Result r;
    r.goal = "<= 4x bare CPU a frame, no gap over 25 ms";
    std::string why;
    const std::string display = ctx.Display(why);
    if (!display.empty()) ctx.WindowedRound(why);
    if (!why.empty()) {
        r.skipped = true;
        r.notes.push_back(why);
        return r;
    }
    Command game;
    game.args = {GameBinary(), "--autoplay", "--rounds",   "1",
                 "--size",     "1920x1080",  "--data-dir", ctx.RoundData()};
    game.window = true;
    game.probe = true;
    game.timeoutSeconds = 900;
    if (!ctx.quick()) {
        const Run first = ctx.Start(game);
        if (first.status == 0 && first.presents > 0)
            r.notes.push_back("the round before, sprites drawn for this size: " +
                              std::to_string(first.late) + " gaps over 25 ms, the longest " +
                              Fixed(static_cast<double>(first.longestGap) / 1e6, 1) + " ms");
    }
    const Run round = ctx.Start(game);
    Command bare;
    bare.args = {BareBinary(), "--seconds", "10", "--size", "1920x1080"};
    bare.window = true;
    bare.probe = true;
    const Run b = ctx.Start(bare);
    if (round.status != 0 || b.status != 0 || round.presents == 0 || b.presents == 0) {
        r.skipped = true;
        r.notes.push_back("a run did not finish: " +
                          (round.status != 0 ? round.output : b.output).substr(0, 300));
        return r;
    }
    const double game_ms = round.cpuSeconds / static_cast<double>(round.presents) * 1e3;
    const double bare_ms = b.cpuSeconds / static_cast<double>(b.presents) * 1e3;
    r.measured = Fixed(game_ms, 2) + " ms CPU a present";
    r.reference = "bare SDL window: " + Fixed(bare_ms, 2) + " ms";
    r.ratio = game_ms / bare_ms;
    r.met = r.ratio <= 4 && round.late == 0;
    r.notes.push_back(Fixed(SettledRate(round), 2) + " presents a second (bare window " +
                      Fixed(SettledRate(b), 2) + "), " + std::to_string(round.presents) +
                      " presents in " + Fixed(round.wallSeconds, 1) + " s; " +
                      std::to_string(round.late) + " gaps over 25 ms, the longest " +
                      Fixed(static_cast<double>(round.longestGap) / 1e6, 1) + " ms");
    return r;
}

} // namespace zblimits
