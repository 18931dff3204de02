#pragma once
// The debug log, at information and error level. Lines go to the console (if
// enabled: errors to stderr, information to stdout), to the trace, and to an
// in-memory list that tests read.
#include <functional>
#include <string>
#include <vector>

namespace zb {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    void Info(const std::string& text) { Write(LogLevel::Info, text); }
    void Error(const std::string& text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, const std::string& text);

    bool echoErrors = false; // print error lines to stderr
    bool echoInfo = false;   // print information lines to stdout
    bool capture = true;     // keep lines in lines()
    const std::vector<LogLine>& lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    bool Contains(const std::string& text) const;
    int Count(const std::string& text) const;
    int ErrorCount() const;

    // Extra listener (the trace writer).
    std::function<void(LogLevel, const std::string&)> listener;

private:
    std::vector<LogLine> lines_;
};

} // namespace zb
