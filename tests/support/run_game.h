#pragma once
// Runs the real game binary with arguments and collects what it wrote.
#include "support/helpers.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace zbtest {

// Shell lines for a script under a virtual display: wait up to ten seconds
// for the game's window and leave its id in $win.
inline constexpr const char* kFindGameWindow =
    "for i in $(seq 100); do\n"
    "  win=$(xdotool search --name '^Zunderbay$' 2>/dev/null | head -1)\n"
    "  [ -n \"$win\" ] && break; sleep 0.1\n"
    "done\n";

// Exit status of `zunderbay args...` (stdout and stderr go to `log`).
inline int RunGame(const std::vector<std::string>& args, const std::string& log = "/dev/null") {
    std::string cmd = "'" ZB_GAME_BINARY "'";
    for (const auto& a : args)
        cmd += " '" + a + "'";
    cmd += " >'" + log + "' 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The answer to the parental gate's first question in a trace's lines (0
// when it asked none): runs that must repeat ask the same ones, so a dry
// run tells what a replay will be asked.
inline int GateAnswerIn(const std::vector<nlohmann::json>& lines) {
    for (const nlohmann::json& l : lines) {
        const std::string text = l.value("text", "");
        if (l.value("kind", "") == "log" && text.rfind("Parental gate: ", 0) == 0) {
            int a = 0, b = 0;
            if (std::sscanf(text.c_str() + 15, "%d", &a) != 1) return 0;
            const size_t times = text.find("\u00d7");
            if (times == std::string::npos || std::sscanf(text.c_str() + times + 2, "%d", &b) != 1)
                return 0;
            return a * b;
        }
    }
    return 0;
}

// Where a key of the gate's keypad is drawn on a 1360x768 screen.
inline std::pair<float, float> GateKey(char digit) {
    const int d = digit == '0' ? 10 : digit - '0';
    return {680.0f - 260 + 130 * ((d - 1) % 5), d <= 5 ? 384.0f + 82 : 384.0f + 202};
}

} // namespace zbtest
