// zb_engine_limits: every figure of the engine's limits, each against a reference
// measured in the same run. `zb_engine_limits` prints them all; `zb_engine_limits NAME...`
// only those; `--no-count` skips the instruction counts (valgrind).
#include "figure.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace zbbench {

extern const Figure kTweenStep, kTweenRestart, kHeadlessRound, kTreatmentLogic, kFrameAllocations;

} // namespace zbbench

int main(int argc, char** argv) {
    using namespace zbbench;
    const Figure* const table[] = {&kTweenStep, &kTweenRestart, &kHeadlessRound, &kTreatmentLogic,
                                   &kFrameAllocations};
    // The copy run under callgrind: count one figure's regions, print nothing.
    if (argc == 3 && std::strcmp(argv[1], "--count") == 0) {
        for (const Figure* f : table)
            if (f->key == std::string(argv[2])) {
                Meter m(Meter::Mode::Instructions);
                f->measure(m);
                return 0;
            }
        return 2;
    }
    bool count = true;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-count") == 0)
            count = false;
        else
            only.push_back(argv[i]);
    }
    for (const Figure* f : table) {
        bool wanted = only.empty();
        for (const auto& k : only)
            wanted = wanted || k == f->key;
        if (!wanted) continue;
        Meter m(Meter::Mode::Time);
        m.counting = count;
        f->measure(m);
        std::string why;
        if (count && f->countsInstructions && !m.CountInstructions(argv[0], f->key, why))
            std::fprintf(stderr, "zb_engine_limits: %s: no instruction counts (%s)\n", f->key,
                         why.c_str());
        std::printf("%s\n", f->report(m).c_str());
        std::fflush(stdout);
    }
    return 0;
}
