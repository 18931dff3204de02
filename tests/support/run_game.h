#pragma once
// Runs the real game binary with arguments and collects what it wrote.
#include "support/helpers.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace zbtest {

// Exit status of `zunderbay args...` (stdout and stderr go to `log`).
inline int RunGame(const std::vector<std::string>& args, const std::string& log = "/dev/null") {
    std::string cmd = "'" ZB_GAME_BINARY "'";
    for (const auto& a : args)
        cmd += " '" + a + "'";
    cmd += " >'" + log + "' 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace zbtest
