// The first start ever (fresh data, an empty sprite cache: the privacy
// notice over the menu, every sprite drawn from its SVG) against a later
// start (a parent answered, the cache filled): wall time to the first
// present, medians of starts taken in turns; and the instructions of each
// to the end of its 60th frame against the bare SDL window's to its 60th
// present (callgrind); and the longest frame of a first start's first ten
// seconds after its first present (what is drawn after it must not stall a
// frame), goal 25 ms.
#include "limits.h"

#include <fstream>

namespace zblimits {

namespace {

Command UntilPresent(std::vector<std::string> args, int presents) {
    Command c;
    c.args = std::move(args);
    c.window = true;
    c.probe = true;
    c.env["ZB_PROBE_EXIT_AFTER"] = std::to_string(presents);
    c.timeoutSeconds = 300;
    return c;
}

double FirstPresentMs(const Run& r) {
    return r.firstPresent > 0 ? static_cast<double>(r.firstPresent - r.startedAt) / 1e6 : 0;
}

} // namespace

Result FirstStart(Context& ctx) {
    Result r;
    r.goal = "1st <= 2x a later, 60th <= 4x bare, no frame > 25 ms";
    std::string why;
    if (ctx.Display(why).empty()) {
        r.skipped = true;
        r.notes.push_back(why);
        return r;
    }
    const std::string later = ctx.Folder("later_start");
    std::ofstream(later + "/prefs.json") << "{\"AdsPopUp\": 1, \"ConsentSet\": 1}\n";
    // Fills the later start's cache.
    ctx.Start(UntilPresent({GameBinary(), "--data-dir", later}, 120));
    std::vector<double> firstMs, laterMs;
    const int runs = ctx.quick() ? 3 : 5;
    for (int i = 0; i < runs; ++i) {
        const std::string fresh = ctx.Folder("first_start");
        firstMs.push_back(
            FirstPresentMs(ctx.Start(UntilPresent({GameBinary(), "--data-dir", fresh}, 1))));
        laterMs.push_back(
            FirstPresentMs(ctx.Start(UntilPresent({GameBinary(), "--data-dir", later}, 1))));
    }
    const double f = Median(firstMs), l = Median(laterMs);
    const double firstRatio = l > 0 ? f / l : 0;
    r.measured = Fixed(f, 1) + " ms to the 1st present";
    r.reference = "a later start: " + Fixed(l, 1) + " ms";
    r.ratio = firstRatio;
    r.notes.push_back("wall time to the first present, median of " + std::to_string(runs) +
                      " starts each, " + Fixed(firstRatio, 2) + "x (goal 2x)");
    // Ten seconds of a first start, paced as a player sees it: each frame's
    // work from the start of its event loop to the next, its sleep left out.
    Command tenSeconds = UntilPresent(
        {GameBinary(), "--data-dir", ctx.Folder("first_start_frames"), "--max-seconds", "11"}, 0);
    const Run frames10 = ctx.Start(tenSeconds);
    const double longestMs = static_cast<double>(frames10.longestFrame) / 1e6;
    const bool framesMet =
        frames10.status == 0 && frames10.longestFrame > 0 && frames10.slowFrames == 0;
    r.notes.push_back(
        "the first 10 s after a first start's first present: the longest frame " +
        Fixed(longestMs, 1) + " ms, " + std::to_string(frames10.slowFrames) +
        " over 25 ms (goal none)" +
        (frames10.status == 0 ? "" : "; the run failed: " + frames10.output.substr(0, 200)));
    // A still screen presents nothing, so the game's 60th present can be
    // long in coming: its first 60 frames are counted instead, unpaced (one
    // 1/60 s step a frame, so that the count does not depend on how slowly
    // callgrind runs it; the sound device is not opened then).
    auto frames = [](const std::string& data) {
        Command c;
        c.args = {GameBinary(), "--data-dir", data, "--unpaced", "--max-seconds", "1"};
        c.window = true;
        c.timeoutSeconds = 300;
        return c;
    };
    const auto bare = ctx.Instructions(UntilPresent({BareBinary(), "--seconds", "100"}, 60), why);
    const auto cold =
        bare ? ctx.Instructions(frames(ctx.Folder("first_start_counted")), why) : std::nullopt;
    const auto warm = cold ? ctx.Instructions(frames(later), why) : std::nullopt;
    if (!bare || !cold || !warm) {
        r.notes.push_back("no instruction counts (" + why + ")");
        r.met = firstRatio > 0 && firstRatio <= 2 && framesMet;
        return r;
    }
    const double b = static_cast<double>(*bare);
    const double coldRatio = static_cast<double>(*cold) / b,
                 warmRatio = static_cast<double>(*warm) / b;
    r.notes.push_back("instructions to the end of the 60th frame: the first start " +
                      Millions(static_cast<double>(*cold)) + " (" + Fixed(coldRatio, 2) +
                      "x the bare window's " + Millions(b) + ", goal 4x), a later start " +
                      Millions(static_cast<double>(*warm)) + " (" + Fixed(warmRatio, 2) + "x)");
    r.met = firstRatio > 0 && firstRatio <= 2 && coldRatio <= 4 && framesMet;
    return r;
}

} // namespace zblimits
