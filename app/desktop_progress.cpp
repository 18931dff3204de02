#include "app/desktop_progress.h"

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"

#include <cmath>
#include <iterator>

namespace app {

namespace {

constexpr int kSettleFrames = 30;

const char* SceneName(int index) {
    switch (index) {
    case 0:
        return "main menu";
    case 1:
        return "loading";
    case 2:
        return "selection";
    case 3:
        return "treatment";
    }
    return "scene";
}

// The treatment's phases, told apart by what the scene shows: the tool in
// the camera's view (tools slide in and out), the tray, the puzzle boards,
// the inside of the mouth. Later phases first: earlier tools may linger.
struct PhaseSign {
    const char* object;
    bool inView; // must be inside the view; else only shown
    const char* phase;
};
constexpr PhaseSign kPhases[] = {
    {"nextBtn", false, "finished"},
    {"Injection", true, "injection"},
    {"mouthInterior", false, "germs in the mouth"},
    {"Puzzle 1", false, "tooth puzzle"},
    {"Puzzle 2", false, "tooth puzzle"},
    {"scanar", true, "scanner"},
    {"Pin", true, "pin and green dirt"},
    {"Tray", true, "new teeth"},
    {"Plier", true, "pliers"},
    {"Brush", true, "toothpaste and brushing"},
    {"Toothpaste", true, "toothpaste and brushing"},
};

std::string Phase(zb::World& world) {
    zb::Camera* cam = world.mainCamera();
    if (!cam) return {};
    zb::Vec3 c = cam->object().position();
    float halfH = cam->orthographicSize, halfW = halfH * cam->Aspect();
    size_t best = std::size(kPhases);
    for (zb::Object* o : world.AllObjects()) {
        if (!o->activeInHierarchy()) continue;
        for (size_t i = 0; i < best; ++i) {
            const PhaseSign& sign = kPhases[i];
            if (o->name() != sign.object) continue;
            zb::Vec3 p = o->position();
            if (!sign.inView || (std::fabs(p.x - c.x) <= halfW && std::fabs(p.y - c.y) <= halfH))
                best = i;
        }
    }
    return best < std::size(kPhases) ? kPhases[best].phase : "";
}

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
    if (scene == 3)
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
    if (moment_ == reported_ || ++stable_ < kSettleFrames) return;
    // Between two phases, while one tool leaves and the next comes, the
    // scene alone is no news.
    const std::string scene = moment_.substr(0, moment_.find(':'));
    bool between = moment_ == scene && reported_.rfind(scene + ":", 0) == 0;
    reported_ = moment_;
    if (between) return;
    if (shots_.arm && shots_.save && !dir_.empty()) {
        char number[8];
        std::snprintf(number, sizeof number, "%02zu", written_.size() + 1);
        pendingShot_ = dir_ + "/autoplay-" + number + "-" + FileSafe(moment_) + ".png";
        shots_.arm();
    } else {
        Report(session, "");
    }
}

} // namespace app
