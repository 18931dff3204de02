#include "platform/services/application.h"

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace zb {

bool IsOpenableUrl(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "market://"})
        if (url.rfind(scheme, 0) == 0) return url.size() > std::string(scheme).size();
    return false;
}

void Application::OpenURL(const std::string& url) {
    opened_.push_back(url);
    if (onOpen) onOpen(url);
    if (opener && IsOpenableUrl(url)) opener(url);
}

// The address goes to the opener as one argument, never through a shell, and
// only addresses with a known scheme get here, so it cannot become an option.
bool OpenWithSystem(const std::string& url) {
    if (!IsOpenableUrl(url)) return false;
    std::string prog = "xdg-open";
    char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // Reap it in the background would need a thread; the opener exits at once.
    int status = 0;
    waitpid(pid, &status, WNOHANG);
    return true;
}

} // namespace zb
