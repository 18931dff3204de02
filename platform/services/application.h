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
    // once, from the world's frame (RunOutcomes), never from inside this
    // call: in the next one when the address cannot go out, the opener cannot
    // start or nothing else is to come (headless), else in the first frame
    // after the opener has reported (the desktop's once it has exited:
    // opened only with status 0). An opener that never reports drops it.
    bool OpenURL(const std::string& url, Outcome outcome = nullptr);
    // Every address asked for, opened or not.
    const std::vector<std::string>& openedUrls() const { return opened_; }
    // Set by the back end: starts the platform's opener for an address that
    // passed the check above and later calls `done` with the result (it may
    // drop `done` if it never learns it); false when it could not be started.
    std::function<bool(const std::string& url, Outcome done)> opener;
    // Tells the outcomes known by now (and the trace hook); once a frame.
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
