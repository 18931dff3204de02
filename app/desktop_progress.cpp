/*
 * Prints a line whenever the scene or treatment phase settles into something new, optionally with
 * a screenshot. Before each frame the current moment is described and compared with the last one;
 * a change restarts a count, and only a moment that outlasts it is reported. With screenshots, the
 * report waits one call, since the armed frame must be drawn before it can be saved.
 */
#include "app/desktop_progress.h"

#include "gameplay/panda_manager.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "services/scenes.h"

namespace app {

namespace {

constexpr int kSettleFrames = 30;

const char* SceneName(int index) {
    const SceneRow* row = SceneRowOf(index);
    return row ? row->name : "scene";
}

// The treatment's phase, as its controller tells it.
std::string Phase(zb::World& world) {
    const auto* treatment = world.FindComponent<PandaManager>();
    return treatment ? treatment->phase() : "";
}

// Other characters, capitals included, collapse into single dashes, with none at either end:
// "treatment: pliers" becomes "treatment-pliers".
std::string FileSafe(const std::string& s) {
    std::string out;
    for (char ch : s) {
        bool keep = (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
        if (keep)
            out += ch;
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    while (!out.empty() && out.back() == '-')
        out.pop_back();
    return out;
}

} // namespace

std::string DescribeMoment(zb::World& world) {
    int scene = world.scenes().activeSceneIndex();
    std::string text = SceneName(scene);
    if (scene == kTreatmentScene)
        if (std::string phase = Phase(world); !phase.empty()) text += ": " + phase;
    return text;
}

ProgressReporter::ProgressReporter(std::FILE* out, ShotHooks shots, std::string shotDir)
    : out_(out), shots_(std::move(shots)), dir_(std::move(shotDir)) {}

void ProgressReporter::Report(Session& session, const std::string& shot) {
    // The frame shown (the one before this), for --screenshot FILE --frame N.
    std::fprintf(out_, "zunderbay: %7.1f s  frame %6d  %s%s\n", since_, session.frame() - 1,
                 reported_.c_str(), shot.empty() ? "" : ("  -> " + shot).c_str());
    std::fflush(out_);
}

void ProgressReporter::BeforeFrame(Session& session) {
    zb::World& w = session.world();
    // Runs before the moment is updated, so since_ and reported_ still belong to the frame just
    // drawn.
    if (!pendingShot_.empty()) {
        std::string error, path = pendingShot_;
        pendingShot_.clear();
        if (shots_.save(path, error)) {
            written_.push_back(path);
            Report(session, path);
        } else {
            Report(session, "no screenshot: " + error);
        }
    }
    if (session.frame() == 0) return; // nothing loaded yet to describe
    std::string now = DescribeMoment(w);
    if (now != moment_) {
        moment_ = now;
        since_ = w.time().unscaledTime();
        stable_ = 0;
        return;
    }
    // A change sets stable_ to 0, so the 30th unchanged call after it reports. A brief flicker
    // back to the reported moment prints nothing.
    if (moment_ == reported_ || ++stable_ < kSettleFrames) return;
    reported_ = moment_;
    if (shots_.arm && shots_.save && !dir_.empty()) {
        char number[8];
        // Counts saved shots only, so a failed save leaves its number to the next.
        std::snprintf(number, sizeof number, "%02zu", written_.size() + 1);
        pendingShot_ = dir_ + "/autoplay-" + number + "-" + FileSafe(moment_) + ".png";
        shots_.arm();
    } else {
        Report(session, "");
    }
}

} // namespace app
