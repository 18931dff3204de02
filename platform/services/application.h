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

    // Hands `url` to the platform's opener (desktop: the system opener;
    // browser: a new tab). Only http, https and market addresses go out.
    // Without an opener (headless) the address is only recorded and counts
    // as opened. True when it was handed over.
    bool OpenURL(const std::string& url);
    // Every address asked for, opened or not.
    const std::vector<std::string>& openedUrls() const { return opened_; }
    // Set by the back end: starts the platform's opener for an address that
    // passed the check above; false when it could not be started.
    std::function<bool(const std::string&)> opener;
    std::function<void(const std::string& url, bool opened)> onOpen; // trace hook

    bool internetReachable = true;

private:
    bool quitRequested_ = false;
    std::vector<std::string> opened_;
};

bool IsOpenableUrl(const std::string& url);

} // namespace zb
