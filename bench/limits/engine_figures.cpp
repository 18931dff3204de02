// The engine's figures (bench/engine_limits/, as zb_engine_limits prints
// them) as rows of this table: each measured in this process and, under
// callgrind, in a copy of this program started with `--count KEY`.
#include "limits.h"

#include "engine_limits/figure.h"

#include <cstring>

namespace zbbench {
extern const Figure kTweenStep, kTweenRestart, kHeadlessRound, kTreatmentLogic, kFrameAllocations;
}

namespace zblimits {

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \n;"), e = s.find_last_not_of(" \n;");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The engine figure's own report, in full, as the row's notes; its goal and
// verdict as the row's.
Result Engine(Context& ctx, const zbbench::Figure& figure) {
    Result r;
    zbbench::Meter m(zbbench::Meter::Mode::Time);
    figure.measure(m);
    std::string why;
    if (figure.countsInstructions && !m.CountInstructions(ctx.self(), figure.key, why))
        r.notes.push_back(std::string("no instruction counts (") + why + ")");
    std::string report = figure.report(m);
    // The report begins with the figure's name, which the row already shows.
    if (size_t colon = report.find(": "); colon != std::string::npos && colon < 80)
        report = report.substr(colon + 2);
    r.measured = "(below)";
    r.reference = "-";
    const size_t goal = report.rfind("goal ");
    const size_t verdict = report.rfind(": ");
    if (goal != std::string::npos && verdict != std::string::npos && verdict > goal)
        r.goal = report.substr(goal + 5, verdict - goal - 5);
    r.met = report.find("NOT met") == std::string::npos;
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        std::string line = Trim(report.substr(start, end - start));
        if (!line.empty() && line.rfind("goal ", 0) != 0) r.notes.push_back(line);
        start = end + 1;
    }
    return r;
}

} // namespace

Result TweenStep(Context& ctx) {
    return Engine(ctx, zbbench::kTweenStep);
}
Result TweenRestart(Context& ctx) {
    return Engine(ctx, zbbench::kTweenRestart);
}
Result HeadlessRound(Context& ctx) {
    return Engine(ctx, zbbench::kHeadlessRound);
}
Result TreatmentLogic(Context& ctx) {
    return Engine(ctx, zbbench::kTreatmentLogic);
}
Result FrameAllocations(Context& ctx) {
    return Engine(ctx, zbbench::kFrameAllocations);
}

// `zb_limits --count KEY`: the copy of this program that Meter runs under
// callgrind to count an engine figure's regions.
int CountEngineFigure(const char* key) {
    for (const zbbench::Figure* f :
         {&zbbench::kTweenStep, &zbbench::kTweenRestart, &zbbench::kHeadlessRound,
          &zbbench::kTreatmentLogic, &zbbench::kFrameAllocations})
        if (std::strcmp(f->key, key) == 0) {
            zbbench::Meter m(zbbench::Meter::Mode::Instructions);
            f->measure(m);
            return 0;
        }
    return 2;
}

} // namespace zblimits
