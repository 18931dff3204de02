#pragma once
// The desktop's way out of the game: addresses go to the system's opener
// (xdg-open), started without a shell with the address as its one argument.
// Each child is reaped by Reap(), called once a frame, so that none is left
// behind as a zombie; nothing here blocks on the opener. Its exit status
// says whether the address was opened (0) or not.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zb {

class SystemOpener {
public:
    // `program` is looked up on PATH.
    explicit SystemOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~SystemOpener();
    SystemOpener(const SystemOpener&) = delete;
    SystemOpener& operator=(const SystemOpener&) = delete;

    // Starts the opener for `url`. False, with `error`, when it could not be
    // started. Addresses are checked by the caller (Application::OpenURL).
    // `done` runs from Reap once the child has ended: true for exit status
    // 0. Children still running when the opener goes are not told about.
    bool Open(const std::string& url, std::string* error,
              std::function<void(bool opened)> done = nullptr);
    // Collects every child that has ended, without waiting. A child that
    // ended badly adds a line to `failures` (when given).
    void Reap(std::vector<std::string>* failures = nullptr);
    // Children started and not yet reaped.
    size_t running() const { return children_.size(); }

private:
    struct Child {
        pid_t pid;
        std::string url;
        std::function<void(bool)> done;
    };
    std::string program_;
    std::vector<Child> children_;
};

} // namespace zb
