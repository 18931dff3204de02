// Idle CPU on every screen a player or a parent waits on, at two window
// sizes: the share of a core used from 4 s to 14 s after the start (start-up,
// the menu's intro and a tap are over), against the bare SDL window of the
// same size presenting a cleared frame at 60 Hz over the same stretch. A
// screen where nothing moves is held to the bare window's cost; one with a
// moving thing on it (the menu's pulsing Play button, the carousel, the
// treatment's waiting patient) to twice that.
// On a moving screen callgrind also counts the instructions a present takes
// once the screen has settled, against a present of the bare window: CPU
// shares wander on a shared machine, instruction counts do not.
#include "limits.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace zblimits {

namespace {

struct Screen {
    const char* name;
    int scene;
    const char* prefs; // prefs.json, or null for a first start ever
    bool tapRate;      // the Rate button tapped once the intro is over: the gate
    bool still;        // nothing on it moves
};

const Screen kScreens[] = {
    {"main menu, privacy notice up (first start)", 0, nullptr, false, true},
    {"main menu, consent question up", 0, R"({"AdsPopUp": 1})", false, true},
    {"main menu, parental gate up", 0, R"({"AdsPopUp": 1, "ConsentSet": 1})", true, true},
    {"main menu", 0, R"({"AdsPopUp": 1, "ConsentSet": 1})", false, false},
    {"selection", 2, R"({"AdsPopUp": 1, "ConsentSet": 1})", false, false},
    {"treatment, waiting for the first tool", 3, R"({"AdsPopUp": 1, "ConsentSet": 1})", false,
     false},
};

struct Size {
    int w, h;
};
const Size kSizes[] = {{1360, 768}, {1920, 1080}};

struct Sample {
    double share = 0, presentsPerSecond = 0;
    std::string problem;
};

Sample Measure(Context& ctx, std::vector<std::string> args) {
    Sample s;
    Command c;
    c.args = std::move(args);
    c.window = true;
    c.probe = true;
    c.timeoutSeconds = 120;
    double from = -1, to = -1;
    c.whileRunning = [&](int pid, double seconds) {
        if (from < 0 && seconds >= 4) from = Context::CpuSecondsOf(pid);
        if (to < 0 && seconds >= 14) to = Context::CpuSecondsOf(pid);
    };
    const Run run = ctx.Start(c);
    if (run.status != 0 || from < 0 || to < 0) {
        s.problem = c.args[0] + " did not run its 15 s: " + run.output.substr(0, 300);
        return s;
    }
    s.share = (to - from) / 10;
    // Presents from 2 s on, over the rest of the run.
    const double seconds =
        static_cast<double>(run.startedAt + 15'000'000'000LL - run.settledFrom) / 1e9;
    s.presentsPerSecond =
        run.settledFrom > 0 && seconds > 0 ? static_cast<double>(run.settledPresents) / seconds : 0;
    return s;
}

std::string SizeArg(const Size& size) {
    return std::to_string(size.w) + "x" + std::to_string(size.h);
}

// Presents counted between: the intro (2.4 s) is over by the first, and the
// same start-up is left out of both runs.
constexpr int kCountFrom = 240, kCountTo = 360;

// Instructions from the kCountFrom-th present to the kCountTo-th, a present.
std::optional<double> PerPresent(Context& ctx, const std::vector<std::string>& args,
                                 std::string& why) {
    Command c;
    c.args = args;
    c.window = true;
    c.probe = true;
    c.timeoutSeconds = 600;
    c.env["ZB_PROBE_EXIT_AFTER"] = std::to_string(kCountFrom);
    const auto from = ctx.Instructions(c, why);
    if (!from) return std::nullopt;
    c.env["ZB_PROBE_EXIT_AFTER"] = std::to_string(kCountTo);
    const auto to = ctx.Instructions(c, why);
    if (!to) return std::nullopt;
    if (*to <= *from) {
        why = "no more instructions at the later present";
        return std::nullopt;
    }
    return static_cast<double>(*to - *from) / (kCountTo - kCountFrom);
}

} // namespace

Result IdleScreens(Context& ctx) {
    Result r;
    r.goal = "<= 1.2x still, <= 2x moving";
    std::string why;
    ctx.Display(why);
    if (!why.empty()) {
        r.skipped = true;
        r.notes.push_back(why);
        return r;
    }
    double worstStill = 0, worstMoving = 0, worstCounted = 0;
    bool all = true;
    std::string countProblem;
    for (const Size& size : kSizes) {
        if (ctx.quick() && size.w != 1360) continue;
        const Sample bare =
            Measure(ctx, {BareBinary(), "--seconds", "15", "--size", SizeArg(size)});
        if (!bare.problem.empty()) {
            r.skipped = true;
            r.notes.push_back(bare.problem);
            return r;
        }
        std::optional<double> bareCount;
        if (countProblem.empty()) {
            bareCount = PerPresent(ctx, {BareBinary(), "--seconds", "600", "--size", SizeArg(size)},
                                   countProblem);
        }
        for (const Screen& screen : kScreens) {
            const std::string data = ctx.Folder("idle_screen");
            if (screen.prefs) std::ofstream(data + "/prefs.json") << screen.prefs << "\n";
            std::vector<std::string> args = {GameBinary(),
                                             "--scene",
                                             std::to_string(screen.scene),
                                             "--data-dir",
                                             data,
                                             "--size",
                                             SizeArg(size),
                                             "--max-seconds",
                                             "15"};
            if (screen.tapRate) {
                // The Rate button, in pixels of a 1360x768 screen, after the
                // intro (2.4 s).
                const std::string replay = data + "/tap.jsonl";
                std::ofstream(replay) << R"({"frame": 200, "type": "down", "x": 1280, "y": 684})"
                                      << "\n"
                                      << R"({"frame": 206, "type": "up", "x": 1280, "y": 684})"
                                      << "\n";
                args.push_back("--replay");
                args.push_back(replay);
            }
            const Sample game = Measure(ctx, args);
            if (!game.problem.empty()) {
                all = false;
                r.notes.push_back(std::string(screen.name) + ": " + game.problem);
                continue;
            }
            const double ratio = bare.share > 0 ? game.share / bare.share : 0;
            (screen.still ? worstStill : worstMoving) =
                std::max(screen.still ? worstStill : worstMoving, ratio);
            r.notes.push_back(std::string(screen.name) + ", " + SizeArg(size) + ": " +
                              Percent(game.share) + " of a core against " + Percent(bare.share) +
                              ", " + Fixed(ratio, 2) + "x (goal " + (screen.still ? "1.2x" : "2x") +
                              "); presents a second " + Fixed(game.presentsPerSecond, 2) +
                              " against " + Fixed(bare.presentsPerSecond, 2));
            if (screen.still || !bareCount) continue;
            // Unpaced, so that every present is a step of game time ahead
            // however slowly callgrind runs it; the data folder of the run
            // above keeps the sprites it drew.
            std::vector<std::string> counted = args;
            counted.push_back("--unpaced");
            const auto at = std::find(counted.begin(), counted.end(), "--max-seconds");
            if (at != counted.end()) *(at + 1) = "600";
            const auto gameCount = PerPresent(ctx, counted, countProblem);
            if (!gameCount) continue;
            const double countRatio = *gameCount / *bareCount;
            worstCounted = std::max(worstCounted, countRatio);
            r.notes.push_back(std::string(screen.name) + ", " + SizeArg(size) + ": " +
                              Millions(*gameCount) + " instructions a present against " +
                              Millions(*bareCount) + ", " + Fixed(countRatio, 2) +
                              "x (callgrind, presents " + std::to_string(kCountFrom) + " to " +
                              std::to_string(kCountTo) + ")");
        }
    }
    if (!countProblem.empty())
        r.notes.push_back("no instruction counts: " + countProblem);
    else
        r.notes.push_back("worst instructions a present, moving screens: " +
                          Fixed(worstCounted, 2) + "x the bare window's");
    r.measured = "worst " + Fixed(worstStill, 2) + "x still, " + Fixed(worstMoving, 2) + "x moving";
    r.reference = "bare SDL window, same size";
    r.ratio = std::max(worstStill, worstMoving);
    r.met = all && worstStill <= 1.2 && worstMoving <= 2;
    return r;
}

} // namespace zblimits
