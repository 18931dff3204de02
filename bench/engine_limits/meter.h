#pragma once
// Measures the named regions of a figure twice: by wall time in this process
// (the median of several runs), and by instruction count in a copy of this
// program run under valgrind's callgrind, which other processes on a busy
// machine do not disturb. A figure's work is written once, as regions.
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace zbbench {

class Meter {
public:
    enum class Mode { Time, Instructions };
    explicit Meter(Mode mode) : mode_(mode) {}
    Mode mode() const { return mode_; }

    // Runs `work` `calls` times as one measurement: timed `runs` times (the
    // median is kept), or counted once under callgrind. Figures are per call.
    void Region(const std::string& name, int calls, int runs, const std::function<void()>& work);
    // A value the figure found (a count, a length of game time).
    void Note(const std::string& name, double value) { notes_[name] = value; }

    // Seconds a call, from the timed runs.
    double Seconds(const std::string& name) const;
    // Instructions a call, when the counted copy ran.
    std::optional<double> Instructions(const std::string& name) const;
    double NoteOf(const std::string& name) const;

    // Fills the instruction counts by running `self --count FIGURE` under
    // callgrind; false (with `why`) when valgrind is missing or the run fails.
    bool CountInstructions(const std::string& self, const std::string& figure, std::string& why);
    // Whether instructions are counted in this run (not --no-count).
    bool counting = true;
    // The instructions of a whole program run under callgrind (`command`, a
    // shell command line, with `environment` assignments before it), kept as
    // `name`; nothing when that cannot be done.
    void CountProgram(const std::string& name, const std::string& environment,
                      const std::string& command);

private:
    Mode mode_;
    std::map<std::string, double> seconds_;
    std::map<std::string, double> instructions_;
    std::map<std::string, double> notes_;
};

} // namespace zbbench
