/*
 * Sends each line to up to three places, each switched separately: memory, the console and a
 * listener. The queries read only the memory list, so they miss lines written while `capture` was
 * off.
 */
#include "platform/services/log.h"

#include <cstdio>

namespace zb {

void Log::Write(LogLevel level, const std::string& text) {
    if (capture) lines_.push_back({level, text});
    if (level == LogLevel::Error ? echoErrors : echoInfo) {
        std::FILE* out = level == LogLevel::Error ? stderr : stdout;
        std::fprintf(out, "%s%s\n", level == LogLevel::Error ? "error: " : "", text.c_str());
    }
    if (listener) listener(level, text);
}

bool Log::Contains(const std::string& text) const {
    return Count(text) > 0;
}

// Compares whole lines: "ready" does not count "ready now".
int Log::Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.text == text) ++n;
    return n;
}

int Log::ErrorCount() const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == LogLevel::Error) ++n;
    return n;
}

} // namespace zb
