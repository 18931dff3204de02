#pragma once
// Reports a run as it goes, one line each time the scene or the treatment
// phase changes (once the new state has held for half a second), and can
// take a screenshot at each of those moments.
#include "app/session.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace app {

// What the players see right now: "treatment: pliers", "selection", ...
std::string DescribeMoment(zb::World& world);

struct ShotHooks {
    // Draw the coming frame; then save it to `path` (false with `error`).
    std::function<void()> arm;
    std::function<bool(const std::string& path, std::string& error)> save;
};

class ProgressReporter : public Driver {
public:
    // Screenshots go to `shotDir` when `shots` are given.
    ProgressReporter(std::FILE* out, ShotHooks shots = {}, std::string shotDir = {});
    void BeforeFrame(Session& session) override;
    const std::vector<std::string>& shotsWritten() const { return written_; }

private:
    void Report(Session& session, const std::string& shot);

    std::FILE* out_;
    ShotHooks shots_;
    std::string dir_;
    std::string moment_, reported_;
    double since_ = 0;
    int stable_ = 0;
    std::string pendingShot_;
    std::vector<std::string> written_;
};

} // namespace app
