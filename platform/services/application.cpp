/*
 * Screens addresses, passes them to the opener and queues the results in `known_`, so that callers
 * hear them from RunOutcomes and not from inside OpenURL.
 */
#include "platform/services/application.h"

#include <memory>

namespace zb {

bool IsOpenableUrl(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "market://"})
        if (url.rfind(scheme, 0) == 0) return url.size() > std::string(scheme).size();
    return false;
}

bool Application::OpenURL(const std::string& url, Outcome outcome) {
    opened_.push_back(url);
    if (!IsOpenableUrl(url)) {
        known_.push_back({url, false, std::move(outcome)});
        return false;
    }
    if (!opener) {
        known_.push_back({url, true, std::move(outcome)});
        return true;
    }
    // The opener tells later (perhaps from inside this call); the outcome
    // and the trace are told at the next RunOutcomes either way.
    auto shared = std::make_shared<Outcome>(std::move(outcome));
    if (opener(url, [this, url, shared](bool opened) {
            known_.push_back({url, opened, std::move(*shared)});
        }))
        return true;
    known_.push_back({url, false, std::move(*shared)});
    return false;
}

void Application::Tell(const std::string& url, bool opened, const Outcome& outcome) {
    if (onOpen) onOpen(url, opened);
    if (outcome) outcome(opened);
}

void Application::RunOutcomes() {
    while (!known_.empty()) {
        std::vector<Known> due;
        // An outcome may call OpenURL and so append to `known_`. Swapping keeps the list being
        // walked unchanged; the outer loop then tells the additions in the same call.
        due.swap(known_);
        for (const Known& k : due)
            Tell(k.url, k.opened, k.outcome);
    }
}

} // namespace zb
