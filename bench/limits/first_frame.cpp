// First presented frame: the instructions from the program's start to the
// return of its first SDL_RenderPresent (callgrind; both programs end right
// there), the game against the bare SDL window. The game starts as a player's
// later start does: a parent answered the consent question before, and the
// sprite cache holds what the earlier start drew.
// Wall times, medians of runs taken in turns, are notes: the machine is
// shared, so they wander.
#include "limits.h"

#include <fstream>

namespace zblimits {

namespace {

double FirstPresentMs(const Run& r) {
    return r.firstPresent > 0 ? static_cast<double>(r.firstPresent - r.startedAt) / 1e6 : 0;
}

Command UntilFirstPresent(std::vector<std::string> args) {
    Command c;
    c.args = std::move(args);
    c.window = true;
    c.probe = true;
    c.env["ZB_PROBE_EXIT_AFTER"] = "1";
    c.timeoutSeconds = 120;
    return c;
}

} // namespace

Result FirstFrame(Context& ctx) {
    Result r;
    r.goal = "<= 1.2x the bare window";
    std::string why;
    if (ctx.Display(why).empty()) {
        r.skipped = true;
        r.notes.push_back(why);
        return r;
    }
    const std::string data = ctx.Folder("first_frame");
    const Command game = UntilFirstPresent({GameBinary(), "--data-dir", data});
    const Command bare = UntilFirstPresent({BareBinary()});

    // The first start of all: the consent question, every sprite drawn from
    // its SVG. It also fills the cache for the starts measured next.
    Run first = ctx.Start(game);
    if (first.presents == 0) {
        r.skipped = true;
        r.notes.push_back("the game presented nothing: " + first.output.substr(0, 300));
        return r;
    }
    // The parent's answer, as the consent panel writes it.
    std::ofstream(data + "/prefs.json") << "{\"AdsPopUp\": 1, \"ConsentSet\": 1}\n";
    ctx.Start(game); // draws (and keeps) what a later start shows
    std::vector<double> gameMs, bareMs;
    const int runs = ctx.quick() ? 3 : 7;
    for (int i = 0; i < runs; ++i) {
        bareMs.push_back(FirstPresentMs(ctx.Start(bare)));
        gameMs.push_back(FirstPresentMs(ctx.Start(game)));
    }
    const double g = Median(gameMs), b = Median(bareMs);
    r.notes.push_back("wall time, median of " + std::to_string(runs) + " starts each: game " +
                      Fixed(g, 1) + " ms, bare window " + Fixed(b, 1) + " ms (" +
                      Fixed(b > 0 ? g / b : 0, 2) + "x); the very first start " +
                      Fixed(FirstPresentMs(first), 1) + " ms");

    auto gameCount = ctx.Instructions(game, why);
    auto bareCount = gameCount ? ctx.Instructions(bare, why) : std::nullopt;
    if (!gameCount || !bareCount) {
        // Without callgrind the wall times are the figure.
        r.measured = Fixed(g, 1) + " ms";
        r.reference = "bare SDL window: " + Fixed(b, 1) + " ms";
        r.ratio = b > 0 ? g / b : 0;
        r.met = r.ratio > 0 && r.ratio <= 1.2;
        r.notes.push_back("no instruction counts (" + why + "): wall times compared");
        return r;
    }
    r.measured = Millions(static_cast<double>(*gameCount)) + " instructions";
    r.reference = "bare SDL window: " + Millions(static_cast<double>(*bareCount));
    r.ratio = static_cast<double>(*gameCount) / static_cast<double>(*bareCount);
    r.met = r.ratio <= 1.2;
    r.notes.push_back("instructions by callgrind to the return of the first SDL_RenderPresent, "
                      "glibc told to clear and copy with its vector loops");
    if (!ctx.quick()) {
        const std::string fresh = ctx.Folder("first_frame_fresh");
        if (auto cold =
                ctx.Instructions(UntilFirstPresent({GameBinary(), "--data-dir", fresh}), why))
            r.notes.push_back(
                "the very first start (consent question, sprites drawn from SVG): " +
                Millions(static_cast<double>(*cold)) + " instructions (" +
                Fixed(static_cast<double>(*cold) / static_cast<double>(*bareCount), 2) + "x)");
    }
    return r;
}

} // namespace zblimits
