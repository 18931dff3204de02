/*
 * Times work in this process and collects instruction counts from child processes through the
 * files callgrind writes. CountInstructions starts this program again with `--count`; there the
 * same Region calls switch collection on around the work and dump a labelled total instead of
 * timing it. The parent then reads the dumps back and divides by the calls in each label, so the
 * label written in Region and the parsing in CountInstructions must change together. Notes made in
 * the child are lost when it exits; reports use the parent's.
 */
#include "meter.h"

#include "figure.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
// Without the header, Region in Instructions mode does no work at all and CountInstructions
// returns false with the reason.
#define ZB_HAVE_CALLGRIND 1
#endif

namespace zbbench {

void Meter::Region(const std::string& name, int calls, int runs,
                   const std::function<void()>& work) {
    if (mode_ == Mode::Instructions) {
#ifdef ZB_HAVE_CALLGRIND
        // CountInstructions starts the copy with collection off, so the first toggle turns it on
        // and the second turns it off. Zeroing first keeps the dump to this region.
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
        for (int i = 0; i < calls; ++i)
            work();
        CALLGRIND_TOGGLE_COLLECT;
        // For example "logic|60": the parent needs the number of calls to get a figure per call.
        const std::string label = name + "|" + std::to_string(calls);
        CALLGRIND_DUMP_STATS_AT(label.c_str());
#endif
        return;
    }
    std::vector<double> times;
    // At least one run, so that `times` has a median to take.
    for (int r = 0; r < std::max(1, runs); ++r) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < calls; ++i)
            work();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        times.push_back(took.count() / calls);
    }
    std::sort(times.begin(), times.end());
    // With 7 runs this is index 3, the middle one; an even number of runs takes the upper of the
    // two middle times. Measuring a name again replaces its figure.
    seconds_[name] = times[times.size() / 2];
}

double Meter::Seconds(const std::string& name) const {
    auto it = seconds_.find(name);
    return it == seconds_.end() ? 0 : it->second;
}

// Empty rather than 0 when there is no count, so a report can fall back to wall time.
std::optional<double> Meter::Instructions(const std::string& name) const {
    auto it = instructions_.find(name);
    if (it == instructions_.end()) return std::nullopt;
    return it->second;
}

double Meter::NoteOf(const std::string& name) const {
    auto it = notes_.find(name);
    return it == notes_.end() ? 0 : it->second;
}

void Meter::CountProgram(const std::string& name, const std::string& environment,
                         const std::string& command) {
    if (!counting) return;
    namespace fs = std::filesystem;
    const fs::path out = fs::temp_directory_path() /
                         ("zb_engine_limits_" + std::to_string(::getpid()) + "_program.out");
    // Collection is on from the start here, unlike in CountInstructions, so the program's loading
    // is counted too.
    const std::string cmd = environment + " valgrind --tool=callgrind --callgrind-out-file='" +
                            out.string() + "' " + command + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) {
        std::ifstream in(out);
        std::string line;
        // The 8 skips the length of "totals: ". If there are several such lines, the last one
        // stays.
        while (std::getline(in, line))
            if (line.rfind("totals: ", 0) == 0) instructions_[name] = std::atof(line.c_str() + 8);
    }
    fs::remove(out);
}

bool Meter::CountInstructions(const std::string& self, const std::string& figure,
                              std::string& why) {
#ifndef ZB_HAVE_CALLGRIND
    (void)self;
    (void)figure;
    why = "built without valgrind's headers";
    return false;
#else
    namespace fs = std::filesystem;
    // The process id keeps two runs at the same time out of each other's files.
    const fs::path dir =
        fs::temp_directory_path() / ("zb_engine_limits_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string out = (dir / "cg.out").string();
    const std::string cmd =
        "valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file='" + out + "' '" +
        self + "' --count '" + figure + "' >'" + (dir / "log").string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        // The shell exits with 127 when it cannot find a command.
        why = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "valgrind is not installed"
                                                              : "the counted run failed";
        fs::remove_all(dir);
        return false;
    }
    // Each dump: "desc: Trigger: Client Request: NAME|CALLS" and "totals: N".
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        std::string line, label;
        // -1 marks a file with no totals line.
        double total = -1;
        const std::string trigger = "desc: Trigger: Client Request: ";
        while (std::getline(in, line)) {
            if (line.rfind(trigger, 0) == 0) label = line.substr(trigger.size());
            if (line.rfind("totals: ", 0) == 0) total = std::atof(line.c_str() + 8);
        }
        const size_t bar = label.rfind('|');
        // Passes over files that are not a region's dump, such as the log kept in the same folder.
        if (bar == std::string::npos || total < 0) continue;
        const double calls = std::atof(label.c_str() + bar + 1);
        // A total of 6,000,000 labelled "logic|60" is stored as 100,000 under "logic".
        if (calls > 0) instructions_[label.substr(0, bar)] = total / calls;
    }
    fs::remove_all(dir);
    return true;
#endif
}

// (Here rather than in main.cpp: zb_limits prints these figures too.)
std::string Grouped(double value, int decimals) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    const char* point = std::strchr(digits, '.');
    // The digits before the point, with any minus sign: only these are grouped.
    const size_t whole = point ? static_cast<size_t>(point - digits) : std::strlen(digits);
    const size_t sign = digits[0] == '-' ? 1 : 0;
    std::string out(digits, sign);
    for (size_t i = sign; i < whole; ++i) {
        out += digits[i];
        const size_t left = whole - i - 1;
        // A comma follows a digit when a multiple of three digits is left: in 1234567 after the 1
        // (6 left) and the 4 (3 left), giving 1,234,567.
        if (left > 0 && left % 3 == 0) out += ',';
    }
    // The point and decimals, or nothing when there are none.
    out += digits + whole;
    return out;
}

} // namespace zbbench
