/*
 * Runs programs as child processes and measures their time, memory, presented frames and
 * instructions. Start is the path the measured programs take: Instructions, Sections,
 * WindowedRound and Idle each build a Command, pass it to Start and read what the run left in its
 * output or in the work folder. Sections starts this same program again with --inner; there,
 * Section and Compare report either as "section NAME NS" lines or as callgrind dumps, which
 * Sections reads back into a map. The display, the valgrind lookup, the windowed rounds and the
 * idle runs are done once per Context and kept, failures included.
 */
#include "limits.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
// Set when the header exists at build time. Without it Section and Compare know only the clock,
// and CanCountSections says no.
#define ZB_HAVE_CALLGRIND_H 1
#endif

extern char** environ;

namespace zblimits {

namespace fs = std::filesystem;

namespace {

// Monotonic, so a change of the system clock during a run cannot bend a difference. The value also
// makes probe file and callgrind folder names distinct.
long long Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// A file that cannot be opened reads as an empty string, so callers look for the text they need
// instead of an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    // Empty entries are skipped rather than taken as the current folder: "/usr/bin::/bin" tries
    // two folders.
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

// glibc clears and copies large blocks with `rep stos` / `rep movs`, which
// callgrind counts one instruction per byte; its vector loops (what these
// thresholds select) are counted close to the work they do. Both programs
// compared are measured the same way.
const char* kCallgrindTunables =
    "glibc.cpu.x86_rep_stosb_threshold=0x7fffffff:glibc.cpu.x86_rep_movsb_threshold=0x7fffffff";

} // namespace

std::string GameBinary() {
    return ZB_GAME_BINARY;
}
std::string BareBinary() {
    return ZB_BARE_BINARY;
}
std::string ProbeLibrary() {
    return ZB_PROBE_LIBRARY;
}
std::string ContentDir() {
    return ZB_CONTENT_DIR;
}
std::string SoundsDir() {
    return ZB_SOUNDS_DIR;
}

// Wipes the work folder first, so it must hold nothing worth keeping. The body uses the member
// because the parameter has been moved from.
Context::Context(std::string self, std::string workDir, bool quick)
    : self_(std::move(self)), workDir_(std::move(workDir)), quick_(quick) {
    fs::remove_all(workDir_);
    fs::create_directories(workDir_);
}

Context::~Context() {
    if (xvfbPid_ > 0) {
        kill(xvfbPid_, SIGTERM);
        waitpid(xvfbPid_, nullptr, 0);
    }
    // With an error code the removal reports failure instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(workDir_, ec);
}

// Empties a folder that already has this name. Whoever needs files to last from one run to the
// next must ask once and keep the path.
std::string Context::Folder(const std::string& name) {
    std::string dir = workDir_ + "/" + name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

bool Context::HaveValgrind() {
    if (!valgrind_) valgrind_ = OnPath("valgrind");
    return *valgrind_;
}

// An Xvfb of its own, so that every run measures on the same 1360x768
// virtual screen whatever display the bench was started from.
std::string Context::Display(std::string& why) {
    // A failed first try is final too: later calls get the empty name and the same reason, and no
    // second server is started.
    if (displayTried_) {
        why = displayProblem_;
        return display_;
    }
    displayTried_ = true;
    if (!OnPath("Xvfb")) {
        displayProblem_ = why = "Xvfb is not installed (scripts/install-deps installs it)";
        return {};
    }
    // With -displayfd, Xvfb picks a free display itself and writes its number and a newline to
    // this pipe once it is ready, so no number is guessed and no delay is needed.
    int fds[2];
    if (pipe(fds) != 0) {
        displayProblem_ = why = std::strerror(errno);
        return {};
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        // Reached only if the exec failed. _exit leaves the parent's copied stdio buffers
        // unflushed and runs none of its destructors.
        _exit(127);
    }
    // The parent must drop its write end, or the read below would never see end of file and would
    // hang if Xvfb died.
    close(fds[1]);
    std::string number;
    char c;
    // Ends at the newline or when the pipe closes. "99" and a newline become the display ":99".
    while (read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // A failed fork lands here as well, since the pipe then has no writer and the number stays
    // empty. A child that did start is reaped.
    if (pid < 0 || number.empty()) {
        displayProblem_ = why = "Xvfb did not start";
        if (pid > 0) waitpid(pid, nullptr, 0);
        return {};
    }
    xvfbPid_ = pid;
    display_ = ":" + number;
    return display_;
}

double Context::CpuSecondsOf(int pid) {
    std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    // Fields after the command name (which may hold spaces): utime is the
    // 14th field of the whole line, stime the 15th.
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    // Skipping the bracket and the space makes the first word field 3, which is why the count
    // starts there.
    std::stringstream rest(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; rest >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) {
            stime = std::atoll(field.c_str());
            break;
        }
    }
    // Both fields are in clock ticks: 250 ticks at 100 a second are 2.5 s.
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Runs the command to its end and gathers the figures. If no display or no process can be had,
// started stays false and the output holds the reason. A program that cannot be executed does
// count as started and ends with status 127.
Run Context::Start(const Command& command) {
    Run run;
    std::map<std::string, std::string> env = command.env;
    if (command.window) {
        std::string why;
        std::string display = Display(why);
        if (display.empty()) {
            run.output = why;
            return run;
        }
        env["DISPLAY"] = display;
        // emplace keeps an audio driver the command has already chosen, whereas DISPLAY above is
        // replaced.
        env.emplace("SDL_AUDIODRIVER", "dummy");
    }
    const std::string probeFile = workDir_ + "/probe." + std::to_string(Now());
    if (command.probe) {
        env["LD_PRELOAD"] = ProbeLibrary();
        env["ZB_PROBE_FILE"] = probeFile;
    }
    const std::string outFile = probeFile + ".out";
    run.startedAt = Now();
    pid_t pid = fork();
    if (pid == 0) {
        // Set after the fork, so the bench's own environment stays as it was for the next run.
        for (const auto& [k, v] : env)
            setenv(k.c_str(), v.c_str(), 1);
        if (!command.window) unsetenv("DISPLAY");
        int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& a : command.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) {
        run.output = std::strerror(errno);
        return run;
    }
    run.started = true;
    int status = 0;
    rusage usage{};
    for (;;) {
        // wait4 also hands over the child's resource usage, the source of the CPU and memory
        // figures. WNOHANG leaves room for the timeout and the callback between polls.
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        const double seconds = static_cast<double>(Now() - run.startedAt) / 1e9;
        // The flag limits the kill to one. The loop then goes on until the killed child is reaped.
        if (seconds > command.timeoutSeconds && !run.timedOut) {
            run.timedOut = true;
            kill(pid, SIGKILL);
        }
        if (command.whileRunning) command.whileRunning(pid, seconds);
        // The wall time is read after the poll that finds the child gone, so it may include up to
        // one such pause.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    run.wallSeconds = static_cast<double>(Now() - run.startedAt) / 1e9;
    // A program ended by a signal, a timeout's kill among them, gets -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.maxRssKiB = usage.ru_maxrss;
    run.output = ReadAll(outFile);
    if (command.probe) {
        std::stringstream probe(ReadAll(probeFile));
        // The fields are told apart by position alone, so this order and the probe library's must
        // change together.
        probe >> run.firstPresent >> run.lastPresent >> run.presents >> run.settledFrom >>
            run.settledPresents >> run.late >> run.longestGap >> run.longestFrame >> run.slowFrames;
    }
    return run;
}

// Counts the instructions of a whole program run. Without a usable count it returns nothing and
// puts the reason in `why`.
std::optional<uint64_t> Context::Instructions(const Command& command, std::string& why) {
    if (!HaveValgrind()) {
        why = "valgrind is not installed";
        return std::nullopt;
    }
    const std::string dir = Folder("callgrind." + std::to_string(Now()));
    Command c = command;
    // The program becomes valgrind's argument, and %p gives each process its own output file,
    // named by its pid.
    c.args.insert(c.args.begin(),
                  {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + dir + "/out.%p"});
    c.env["GLIBC_TUNABLES"] = kCallgrindTunables;
    // Callgrind slows a program many times over, so a shorter limit is raised to ten minutes and a
    // longer one kept.
    c.timeoutSeconds = std::max(c.timeoutSeconds, 600.0);
    Run run = Start(c);
    if (!run.started || run.timedOut) {
        why = run.timedOut ? "timed out under callgrind" : run.output;
        return std::nullopt;
    }
    // The program's own file (not those of helpers it started), by its command.
    std::optional<uint64_t> best;
    for (const auto& f : fs::directory_iterator(dir)) {
        std::string text = ReadAll(f.path().string());
        size_t cmd = text.find("\ncmd:");
        size_t totals = text.find("\ntotals: ");
        if (cmd == std::string::npos || totals == std::string::npos) continue;
        cmd = text.find_first_not_of(' ', cmd + 5);
        if (text.compare(cmd, command.args[0].size(), command.args[0]) != 0) continue;
        uint64_t n = std::strtoull(text.c_str() + totals + 9, nullptr, 10);
        // If several processes ran the same command, the one with the most instructions is taken.
        if (!best || n > *best) best = n;
    }
    if (!best) why = "no callgrind output for " + command.args[0];
    return best;
}

bool Context::CanCountSections() {
#ifdef ZB_HAVE_CALLGRIND_H
    return HaveValgrind();
#else
    return false;
#endif
}

// Runs the named inner measurement in a copy of this program and returns its sections by name, in
// instructions if `counted`, otherwise in nanoseconds. On failure the map is empty and `why` says
// what happened.
std::map<std::string, uint64_t> Context::Sections(const std::string& name,
                                                  const std::vector<std::string>& args,
                                                  bool counted, std::string& why) {
    std::map<std::string, uint64_t> out;
    Command c;
    c.args = {self_, "--inner", name};
    c.args.insert(c.args.end(), args.begin(), args.end());
    if (counted && !CanCountSections()) {
        why = "valgrind (and its callgrind.h) is not installed";
        return out;
    }
    if (!counted) {
        Run run = Start(c);
        if (run.status != 0) {
            why = "the measuring run failed: " + run.output;
            return out;
        }
        std::stringstream lines(run.output);
        std::string line;
        while (std::getline(lines, line)) {
            char section[128];
            unsigned long long ns = 0;
            // "section drawing 5000" stores 5000 under "drawing"; other lines are passed over. %s
            // stops at a space, so a section's name must be one word.
            if (std::sscanf(line.c_str(), "section %127s %llu", section, &ns) == 2)
                out[section] = ns;
        }
        return out;
    }
    const std::string dir = Folder("sections." + name);
    c.args.insert(c.args.begin(),
                  {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + dir + "/out"});
    c.env["GLIBC_TUNABLES"] = kCallgrindTunables;
    c.timeoutSeconds = 1800;
    Run run = Start(c);
    if (run.status != 0) {
        why = "the measuring run failed under callgrind: " + run.output;
        return out;
    }
    for (const auto& f : fs::directory_iterator(dir)) {
        std::string text = ReadAll(f.path().string());
        // A dump asked for by the program carries the section's name after this text. The dump
        // callgrind writes at exit has no such line and is skipped.
        const std::string mark = "\ndesc: Trigger: Client Request: ";
        size_t desc = text.find(mark);
        size_t totals = text.find("\ntotals: ");
        if (desc == std::string::npos || totals == std::string::npos) continue;
        size_t end = text.find('\n', desc + mark.size());
        out[text.substr(desc + mark.size(), end - desc - mark.size())] =
            std::strtoull(text.c_str() + totals + 9, nullptr, 10);
    }
    if (out.empty()) why = "no sections were measured";
    return out;
}

// Plays the windowed round on the first call and returns the kept run afterwards. The run comes
// back even when it failed, so callers must look at `why`.
const Run& Context::WindowedRound(std::string& why) {
    if (round_) {
        why = roundProblem_;
        return *round_;
    }
    // A player's second game: the first fills the sprite cache (in quick
    // mode the one round measured is that first one).
    roundData_ = Folder("round");
    Command c;
    c.args = {GameBinary(), "--autoplay", "--rounds", "1", "--data-dir", roundData_};
    c.window = true;
    c.probe = true;
    c.timeoutSeconds = 900;
    if (!quick_) {
        firstRound_ = Start(c);
        if (!firstRound_->started || firstRound_->status != 0)
            roundProblem_ = "the first round did not finish: " + firstRound_->output.substr(0, 400);
    }
    round_ = Start(c);
    // A problem in the first round is not overwritten, as it may be the cause of the second's.
    if (roundProblem_.empty() && (!round_->started || round_->status != 0))
        roundProblem_ = "the round did not finish: " + round_->output.substr(0, 400);
    why = roundProblem_;
    return *round_;
}

// WindowedRound must come first because it fills both. In quick mode there is no separate first
// round, and the single one is returned.
const Run& Context::FirstWindowedRound(std::string& why) {
    const Run& second = WindowedRound(why);
    return firstRound_ ? *firstRound_ : second;
}

// Measures the idle game and then the bare program, 14 s each, for CPU share and present rate. If
// the game's run fails, the bare one is left out and its figures stay as initialised.
const IdleRuns& Context::Idle(std::string& why) {
    if (idle_) {
        why = idleProblem_;
        return *idle_;
    }
    idle_ = IdleRuns{};
    auto measure = [&](std::vector<std::string> args, double& share, double& rate) {
        Command c;
        c.args = std::move(args);
        c.window = true;
        c.probe = true;
        c.timeoutSeconds = 120;
        // -1 means not sampled yet. Each sample is taken at the first poll past its mark, leaving
        // out the first three seconds of start-up.
        double from = -1, to = -1;
        c.whileRunning = [&](int pid, double seconds) {
            if (from < 0 && seconds >= 3) from = CpuSecondsOf(pid);
            if (to < 0 && seconds >= 13) to = CpuSecondsOf(pid);
        };
        Run run = Start(c);
        if (run.status != 0 || from < 0 || to < 0) {
            idleProblem_ = c.args[0] + " did not run its 14 s: " + run.output.substr(0, 300);
            return;
        }
        // The samples lie about 10 s apart: 1.2 s and then 1.7 s of CPU time make 0.05 of one
        // core.
        share = (to - from) / 10;
        const double seconds = static_cast<double>(run.lastPresent - run.settledFrom) / 1e9;
        // N presents have N - 1 gaps between them: 601 presents over 10 s are 60 a second.
        rate = seconds > 0 ? static_cast<double>(run.settledPresents - 1) / seconds : 0;
    };
    measure({GameBinary(), "--scene", "2", "--data-dir", Folder("idle"), "--max-seconds", "14"},
            idle_->gameShare, idle_->gameRate);
    if (idleProblem_.empty())
        measure({BareBinary(), "--seconds", "14"}, idle_->bareShare, idle_->bareRate);
    why = idleProblem_;
    return *idle_;
}

// Zeroing the counters makes the dump at the end hold this section alone. Sections must therefore
// not be nested: an inner one would wipe the outer one's count.
Section::Section(std::string name) : name_(std::move(name)), start_(Now()) {
#ifdef ZB_HAVE_CALLGRIND_H
    CALLGRIND_ZERO_STATS;
#endif
}

Section::~Section() {
#ifdef ZB_HAVE_CALLGRIND_H
    // Asked at run time, since a build with the header also runs natively and must then print its
    // time.
    if (RUNNING_ON_VALGRIND) {
        CALLGRIND_DUMP_STATS_AT(name_.c_str());
        return;
    }
#endif
    std::printf("section %s %lld\n", name_.c_str(), Now() - start_);
    std::fflush(stdout);
}

// Reports the two totals over all `times` turns, so a caller that wants one turn divides by it.
void Compare(const std::string& nameA, const std::function<void()>& a, const std::string& nameB,
             const std::function<void()>& b, int times) {
#ifdef ZB_HAVE_CALLGRIND_H
    if (RUNNING_ON_VALGRIND) {
        {
            // The inner block ends this section, and so writes its dump, before the second section
            // zeroes the counters.
            Section s(nameA);
            for (int i = 0; i < times; ++i)
                a();
        }
        Section s(nameB);
        for (int i = 0; i < times; ++i)
            b();
        return;
    }
#endif
    long long ta = 0, tb = 0;
    // Natively the two take turns, so a change in the machine's speed during the run falls on both
    // alike.
    for (int i = 0; i < times; ++i) {
        long long t0 = Now();
        a();
        long long t1 = Now();
        b();
        long long t2 = Now();
        ta += t1 - t0;
        tb += t2 - t1;
    }
    std::printf("section %s %lld\nsection %s %lld\n", nameA.c_str(), ta, nameB.c_str(), tb);
    std::fflush(stdout);
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

std::string Millions(double count) {
    // From a hundred million up the decimal is dropped: 12,345,678 gives "12.3 M" and 123,456,789
    // gives "123 M".
    return Fixed(count / 1e6, count >= 1e8 ? 0 : 1) + " M";
}

std::string MiB(double kib) {
    return Fixed(kib / 1024, 1) + " MiB";
}

std::string Percent(double share) {
    return Fixed(share * 100, 1) + " %";
}

// Takes a copy because it sorts. An even count averages the middle two, so 4, 1, 3, 2 gives 2.5;
// an empty list gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace zblimits
