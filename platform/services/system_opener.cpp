// POSIX only: the browser build opens links in the page instead.
#ifndef __EMSCRIPTEN__
#include "platform/services/system_opener.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace zb {

SystemOpener::~SystemOpener() {
    // An opener still running is left to the system; it is not waited for,
    // and whoever asked is gone by now: nobody is told.
    for (Child& c : children_)
        c.done = nullptr;
    Reap();
}

bool SystemOpener::Open(const std::string& url, std::string* error,
                        std::function<void(bool opened)> done) {
    std::string prog = program_;
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The game's input stays the game's.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, prog.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        if (error)
            *error = "Cannot start " + program_ + " to open " + url + ": " + std::strerror(rc);
        return false;
    }
    children_.push_back({pid, url, std::move(done)});
    return true;
}

void SystemOpener::Reap(std::vector<std::string>* failures) {
    for (size_t i = 0; i < children_.size();) {
        int status = 0;
        const pid_t got = ::waitpid(children_[i].pid, &status, WNOHANG);
        if (got == 0 || (got < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        // Ended (or no longer ours to wait for): forget it. One that is no
        // longer ours has opened nothing we know of.
        const bool opened = got > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (got > 0 && failures && !opened) {
            std::string how = WIFEXITED(status)
                                  ? "exit status " + std::to_string(WEXITSTATUS(status))
                                  : "signal " + std::to_string(WTERMSIG(status));
            failures->push_back(program_ + " could not open " + children_[i].url + " (" + how +
                                ")");
        }
        std::function<void(bool)> done = std::move(children_[i].done);
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
        // Told last: `done` may start another opener.
        if (done) done(opened);
    }
}

} // namespace zb
#endif
