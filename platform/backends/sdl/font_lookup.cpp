/*
 * Looks for the font in three places, cheapest first: the content folder, the fixed system paths,
 * then an fc-match child process whose answer comes back through a pipe. A candidate from any of
 * them has to pass the same file check before it is returned. `error` is written only when all
 * three fail; otherwise it is left as it was.
 */
#include "platform/backends/sdl/font_lookup.h"

#include <filesystem>

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;
#endif

namespace zb::sdl {

namespace {

const char* const kKnownPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
};

bool IsFontFile(const std::string& path) {
    // With an error_code, a missing or unreadable path gives false instead of an exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    auto ext = std::filesystem::path(path).extension().string();
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// Asks fontconfig, started directly (no shell), for the file it would use.
// The browser has no processes: there the packed content's copy is the font.
std::string AskFontconfig() {
#ifdef __EMSCRIPTEN__
    return {};
#else
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", 0, 0);
    // argv takes non-const char pointers, hence the arrays. The format has no newline, so the
    // output is the bare path.
    char prog[] = "fc-match", format[] = "--format=%{file}", pattern[] = "DejaVu Sans:style=Bold";
    char* argv[] = {prog, format, pattern, nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Has to come before the reading: while the parent still holds the write end, read would wait
    // for more instead of reporting the end once fc-match exits.
    close(pipeFds[1]);
    std::string out;
    if (rc == 0) {
        char buf[512];
        ssize_t n;
        while ((n = read(pipeFds[0], buf, sizeof buf)) > 0 && out.size() < 4096)
            out.append(buf, static_cast<size_t>(n));
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    close(pipeFds[0]);
    return out;
#endif
}

} // namespace

std::string FindFont(const std::string& contentDir, std::string& error) {
    const std::string packed = contentDir + "/" + kContentFont;
    if (IsFontFile(packed)) return packed;
    for (const char* p : kKnownPaths)
        if (IsFontFile(p)) return p;
    std::string asked = AskFontconfig();
    if (!asked.empty() && IsFontFile(asked)) return asked;
    error = "no font for text labels: install the Debian package fonts-dejavu-core (looked for " +
            packed + ", " + kKnownPaths[0] + " and asked fc-match)";
    return {};
}

} // namespace zb::sdl
