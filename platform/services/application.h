#pragma once
// Application services: quit, open a web address, network reachability.
#include <functional>
#include <string>
#include <vector>

namespace zb {

class Application {
public:
    // Ends the frame loop after the current frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Whether an address was really opened, told once it is known.
    using Outcome = std::function<void(bool opened)>;

    // Hands `url` to the platform's opener (desktop: the system opener;
    // browser: a new tab). Only http, https and market addresses go out.
    // Without an opener (headless) the address is only recorded and counts
    // as opened. True when it was handed over. `outcome` (when given) runs
    // once: at once when the address cannot go out or the opener cannot
    // start, else when the opener reports (the desktop's when it has exited,
    // opened only with status 0), never from inside this call.
    bool OpenURL(const std::string& url, Outcome outcome = nullptr);
    // Every address asked for, opened or not.
    const std::vector<std::string>& openedUrls() const { return opened_; }
    // Set by the back end: starts the platform's opener for an address that
    // passed the check above and later calls `done` with the result (it may
    // drop `done` if it never learns it); false when it could not be started.
    std::function<bool(const std::string& url, Outcome done)> opener;
    // Outcomes known at once, told by RunOutcomes (the world's frame).
    void RunOutcomes();
    std::function<void(const std::string& url, bool opened)> onOpen; // trace hook, at the outcome

    bool internetReachable = true;
    // Removes what the game keeps on disk besides its preferences and
    // analytics (the drawn sprites); false, with the reason, when some stays.
    // None: nothing of the kind is kept.
    std::function<bool(std::string& error)> eraseCache;

private:
    void Tell(const std::string& url, bool opened, const Outcome& outcome);

    bool quitRequested_ = false;
    std::vector<std::string> opened_;
    struct Known {
        std::string url;
        bool opened;
        Outcome outcome;
    };
    std::vector<Known> known_;
};

bool IsOpenableUrl(const std::string& url);

} // namespace zb
