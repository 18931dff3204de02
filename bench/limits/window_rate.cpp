// Frames a second in a window: presents a second once start-up is over, in
// the bot's whole round and in the idle selection scene, against the
// display's refresh rate (60 Hz when it gives none, as Xvfb does), and the
// share of a core the round used.
#include "limits.h"

#include <SDL.h>
#include <cmath>
#include <cstdlib>

namespace zblimits {

namespace {

int RefreshRate(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    int hz = 0;
    if (SDL_VideoInit(nullptr) == 0) {
        SDL_DisplayMode mode;
        if (SDL_GetCurrentDisplayMode(0, &mode) == 0) hz = mode.refresh_rate;
        SDL_VideoQuit();
    }
    return hz;
}

double SettledRate(const Run& r) {
    const double seconds = static_cast<double>(r.lastPresent - r.settledFrom) / 1e9;
    return seconds > 0 ? static_cast<double>(r.settledPresents - 1) / seconds : 0;
}

} // namespace

Result WindowRate(Context& ctx) {
    Result r;
    r.goal = "the display's rate (+-2 %) in every run";
    std::string why;
    const std::string display = ctx.Display(why);
    const Run& round = display.empty() ? Run{} : ctx.WindowedRound(why);
    if (!why.empty()) {
        r.skipped = true;
        r.notes.push_back(why);
        return r;
    }
    const int reported = RefreshRate(display);
    const int hz = reported > 0 ? reported : 60;
    const double rate = SettledRate(round);
    r.measured =
        Fixed(rate, 2) + " a second, " + Percent(round.cpuSeconds / round.wallSeconds) + " CPU";
    r.reference = "display: " + std::to_string(hz) + " Hz" + (reported > 0 ? "" : " (none said)");
    r.ratio = rate / hz;
    bool met = std::fabs(r.ratio - 1) <= 0.02;
    const IdleRuns& idle = ctx.Idle(why);
    if (why.empty()) {
        met = met && std::fabs(idle.gameRate / hz - 1) <= 0.02;
        r.notes.push_back("the idle selection scene: " + Fixed(idle.gameRate, 2) + " a second");
    }
    r.met = met;
    r.notes.push_back("the bot's round: " + std::to_string(round.presents) + " presents in " +
                      Fixed(static_cast<double>(round.lastPresent - round.firstPresent) / 1e9, 1) +
                      " s from the first, " + Fixed(round.cpuSeconds, 1) + " s of CPU in " +
                      Fixed(round.wallSeconds, 1) + " s; " + std::to_string(round.late) +
                      " gaps between presents over 25 ms, the longest " +
                      Fixed(static_cast<double>(round.longestGap) / 1e6, 1) + " ms");
    return r;
}

} // namespace zblimits
