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

    // Opens `url` in the system's browser (desktop) or only records it
    // (headless). Only http, https and market addresses are opened.
    void OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    // Desktop: starts the system opener. Unset headless.
    std::function<void(const std::string&)> opener;
    std::function<void(const std::string&)> onOpen; // trace hook

    bool internetReachable = true;

private:
    bool quitRequested_ = false;
    std::vector<std::string> opened_;
};

// Starts `xdg-open url` without a shell. False when it could not be started.
bool OpenWithSystem(const std::string& url);
bool IsOpenableUrl(const std::string& url);

} // namespace zb
