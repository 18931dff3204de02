// zb_limits [--quick] [--only NAME,...] [--list]
// Prints every figure of the game's limits against its reference, measured
// in this run. Needs Xvfb for the window figures and valgrind for the
// instruction counts (both in scripts/install-deps); without them those
// figures say what is missing. Takes a few minutes (--quick: about two).
#include "limits.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

namespace zblimits {
int CountEngineFigure(const char* key);
}

namespace {

// An empty list wants every figure; otherwise one item found anywhere in the name is enough, by
// case. "CPU" picks both the idle CPU and the window rate rows. Items are not trimmed: in "tween,
// heap" the second is " heap", which matches no row.
bool Wanted(const std::string& only, const char* name) {
    if (only.empty()) return true;
    std::stringstream list(only);
    std::string item;
    while (std::getline(list, item, ','))
        if (!item.empty() && std::strstr(name, item.c_str())) return true;
    return false;
}

// Text that fills its column still gets one space, so it never touches the next cell; the rest of
// that row shifts right.
std::string Cell(const std::string& s, size_t width) {
    return s.size() >= width ? s + " " : s + std::string(width - s.size(), ' ');
}

} // namespace

int main(int argc, char** argv) {
    using zblimits::Figures;
    // The two child modes come before the options, because the loop below would answer them with
    // the usage text.
    if (argc == 3 && std::strcmp(argv[1], "--count") == 0)
        return zblimits::CountEngineFigure(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "--inner") == 0) {
        // The inner gets only what follows the name: after `--inner NAME a b` its argc is 2 and
        // its argv[0] is "a".
        for (const auto& f : Figures())
            if (f.inner && std::strcmp(f.name, argv[2]) == 0) return f.inner(argc - 3, argv + 3);
        std::fprintf(stderr, "zb_limits: no inner measurement '%s'\n", argv[2]);
        return 2;
    }
    bool quick = false;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(argv[i], "--only") == 0 && i + 1 < argc) {
            only = argv[++i];
        } else if (std::strcmp(argv[i], "--list") == 0) {
            for (const auto& f : Figures())
                std::printf("%s\n", f.name);
            return 0;
        } else {
            std::fprintf(stderr, "usage: zb_limits [--quick] [--only NAME,...] [--list]\n");
            return 2;
        }
    }
    // The process id keeps runs going on at the same time in separate folders.
    const std::string work =
        (std::filesystem::temp_directory_path() / ("zb_limits_" + std::to_string(getpid())))
            .string();
    zblimits::Context context(argv[0], work, quick);

    std::printf("zb_limits: each figure against its reference, measured in this run\n\n");
    std::printf("%s%s%s%s%s%s\n", Cell("figure", 44).c_str(), Cell("measured", 26).c_str(),
                Cell("reference", 34).c_str(), Cell("ratio", 9).c_str(), Cell("goal", 24).c_str(),
                "");
    // Flushed here and after each row, so that a piped table shows its progress during the long
    // measurements.
    std::fflush(stdout);
    std::string notes;
    int failed = 0;
    for (const auto& f : Figures()) {
        if (!Wanted(only, f.name)) continue;
        zblimits::Result r = f.run(context);
        std::string ratio = r.ratio > 0 ? zblimits::Fixed(r.ratio, 2) + "x" : "-";
        std::string verdict = r.skipped ? "not measured" : r.met ? "met" : "NOT MET";
        // A skipped figure does not count as failed, so a run that could measure nothing still
        // exits with 0.
        if (!r.skipped && !r.met) ++failed;
        std::printf("%s%s%s%s%s%s\n", Cell(f.name, 44).c_str(), Cell(r.measured, 26).c_str(),
                    Cell(r.reference, 34).c_str(), Cell(ratio, 9).c_str(), Cell(r.goal, 24).c_str(),
                    verdict.c_str());
        std::fflush(stdout);
        for (const std::string& n : r.notes)
            notes += "  " + std::string(f.name) + ": " + n + "\n";
    }
    if (!notes.empty())
        std::printf("\nHow they were measured, and what else was seen:\n%s", notes.c_str());
    return failed == 0 ? 0 : 1;
}
