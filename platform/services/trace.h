#pragma once
// The observable-effects trace: one JSON object per line with the frame, the
// unscaled time and the kind of effect. Off unless a file is given.
#include <cstdio>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace zb {

class Trace {
public:
    ~Trace();
    // Opens `path` for writing; false (with `error`) when it cannot.
    bool Open(const std::string& path, std::string* error);
    bool enabled() const { return file_ != nullptr; }
    void SetClock(int frame, double seconds) {
        frame_ = frame;
        seconds_ = seconds;
    }
    // Writes {"frame":..,"t":..,"kind":kind, ...fields}.
    void Emit(const char* kind, const nlohmann::ordered_json& fields);
    // False when a line since the file opened was not written (a full disk).
    bool Flush();

    // Adds the game's own entries to each snapshot's state line: those that
    // no component holds, such as process-wide flags.
    std::function<void(nlohmann::json& state)> stateWriter;

private:
    std::FILE* file_ = nullptr;
    int frame_ = 0;
    double seconds_ = 0;
};

} // namespace zb
