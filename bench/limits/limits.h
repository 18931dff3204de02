#pragma once
// zb_limits: the game's speed, memory and size figures, each printed as a
// ratio against a reference measured in the same run. One file per figure;
// the table in figures.cpp lists them in the order they are printed.
//
// A figure's `run` measures and fills a Result. Work that must be measured
// inside this process (a draw call, a tween step) goes in its `inner`, which
// runs in a child started with `--inner NAME` (under callgrind when valgrind
// is there), and marks what it measures with Section.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zblimits {

struct Result {
    std::string measured;  // e.g. "75.8 M instructions"
    std::string reference; // e.g. "bare SDL window: 64.6 M"
    double ratio = 0;      // measured / reference; 0 when there is none
    std::string goal;      // e.g. "<= 1.2x"
    bool met = false;
    bool skipped = false;           // could not be measured here (see note)
    std::vector<std::string> notes; // how it was measured, what else was seen
};

class Context;

struct Figure {
    const char* name;
    Result (*run)(Context&);
    // Runs in the child started by Context::Sections; null when none.
    int (*inner)(int argc, char** argv) = nullptr;
};

// Every figure, in the order they are printed (figures.cpp).
const std::vector<Figure>& Figures();

// A program started by the bench and what it used.
struct Run {
    bool started = false;
    int status = -1; // exit status; -1 when killed or not started
    bool timedOut = false;
    double wallSeconds = 0;  // from start to exit
    double cpuSeconds = 0;   // user + system, the program and its children
    long long maxRssKiB = 0; // peak resident memory
    // From the present probe, when asked for (monotonic nanoseconds).
    long long firstPresent = 0, lastPresent = 0, presents = 0;
    long long settledFrom = 0, settledPresents = 0; // presents after the first 2 s
    long long late = 0, longestGap = 0;             // after those 2 s: gaps over 25 ms
    // The first 10 s after the first present: the longest frame's work (ns,
    // sleep left out) and frames whose work took over 25 ms.
    long long longestFrame = 0, slowFrames = 0;
    long long startedAt = 0; // when the program was started
    std::string output;      // stdout and stderr
};

struct Command {
    std::vector<std::string> args; // args[0] is the program
    std::map<std::string, std::string> env;
    bool window = false; // runs on the bench's virtual display
    bool probe = false;  // counts its presents (LD_PRELOAD of the probe)
    double timeoutSeconds = 600;
    // Called about every 50 ms while it runs, with its pid and the seconds
    // since it started.
    std::function<void(int pid, double seconds)> whileRunning;
};

// The idle selection scene and the bare window over the same stretch.
struct IdleRuns {
    double gameShare = 0, bareShare = 0; // of a core, from 3 s to 13 s
    double gameRate = 0, bareRate = 0;   // presents a second after the first 2 s
};

class Context {
public:
    Context(std::string self, std::string workDir, bool quick);
    ~Context();

    bool quick() const { return quick_; }
    // This program, for copies of it that measure (Sections, --count).
    const std::string& self() const { return self_; }
    const std::string& workDir() const { return workDir_; }
    // A fresh folder under the work folder.
    std::string Folder(const std::string& name);

    // The virtual display the window figures run on (started on first use);
    // empty with `why` set when there is none.
    std::string Display(std::string& why);
    bool HaveValgrind();

    Run Start(const Command& command);
    // Instructions the program runs until it exits (callgrind), or nullopt.
    std::optional<uint64_t> Instructions(const Command& command, std::string& why);
    // Runs this program's `--inner name args...` and returns what each of its
    // Sections measured: instructions when `counted` (under callgrind), else
    // nanoseconds. Empty, with `why`, when that cannot be done.
    std::map<std::string, uint64_t> Sections(const std::string& name,
                                             const std::vector<std::string>& args, bool counted,
                                             std::string& why);
    // Whether Sections can count instructions here.
    bool CanCountSections();

    // CPU seconds (user + system) used so far by process `pid`.
    static double CpuSecondsOf(int pid);

    // A whole round played by the bot in a window, measured once and shared
    // by the figures that need it.
    const Run& WindowedRound(std::string& why);
    // The first of those rounds (cold sprite cache, fresh data); the same
    // run as WindowedRound in quick mode, where only one is played.
    const Run& FirstWindowedRound(std::string& why);
    // The data folder of those rounds, its sprite cache filled.
    const std::string& RoundData() const { return roundData_; }
    // The selection scene left alone, and the bare window, measured once.
    const IdleRuns& Idle(std::string& why);

private:
    std::string self_, workDir_;
    bool quick_;
    int xvfbPid_ = -1;
    std::string display_, displayProblem_;
    bool displayTried_ = false;
    std::optional<bool> valgrind_;
    std::optional<Run> round_, firstRound_;
    std::string roundData_;
    std::string roundProblem_;
    std::optional<IdleRuns> idle_;
    std::string idleProblem_;
};

// Marks the work measured inside an `inner`: callgrind counts its
// instructions when the child runs under it; otherwise its wall time is
// reported.
class Section {
public:
    explicit Section(std::string name);
    ~Section();
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

private:
    std::string name_;
    long long start_;
};

// Measures `a` against `b`, each run `times` times, inside an `inner`:
// under callgrind each in a Section of its name; otherwise in turns, one
// run of each at a time, so that the machine's ups and downs fall on both,
// and reported as Sections are.
void Compare(const std::string& nameA, const std::function<void()>& a, const std::string& nameB,
             const std::function<void()>& b, int times);

// Formatting helpers.
std::string Millions(double count); // "75.8 M"
std::string MiB(double kib);        // "35.7 MiB"
std::string Percent(double share);  // "8.4 %"
std::string Fixed(double v, int decimals);
double Median(std::vector<double> v);

// Paths known at build time.
std::string GameBinary();
std::string BareBinary();
std::string ProbeLibrary();
std::string ContentDir();
std::string SoundsDir();

} // namespace zblimits
