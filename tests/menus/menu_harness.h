#pragma once
// Runs the real scenes of the game in a headless world, the way a player
// meets them: launches (and relaunches) the app on one data folder, taps
// interface elements where they are drawn, holds the back key, and reads
// what a player would notice (sounds, panels, analytics, the ads asked for).
#include "app/session.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/text.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/snapshot.h"
#include "platform/sdk/local_ads.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "services/audio_manager.h"
#include "support/test_world.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

namespace zbtest {

class MenuRun {
public:
    MenuRun() {
        static std::atomic<int> serial{0};
        dir_ = std::filesystem::temp_directory_path() /
               ("zb_menus_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~MenuRun() {
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Starts the app afresh (statics back to their launch values, the same
    // data folder) at build index `scene`.
    void Launch(int scene = 0, bool online = true) {
        world_.reset();
        TestWorldOptions opts;
        opts.prefsPath = (dir_ / "prefs.json").string();
        opts.withCamera = false;
        opts.buildList = app::BuildList(zbtest::BuildTreeContent());
        opts.online = online;
        zb::LocalAdSettings ads;
        ads.online = online;
        opts.localAds = ads;
        world_ = std::make_unique<TestWorld>(opts);
        zb::LocalAdsOf(w())->KeepJournal(true);
        w().scenes().LoadNow(scene);
        t().Step();
    }

    // A later start of the app (the first-start notice seen and consent
    // given before), at the menu once its buttons are live.
    void LaunchLater(bool online = true) {
        Launch(0, online);
        Tap("PopupCanvas/PrivacyPolicyPanel/OkButton");
        Tap("PopupCanvas/ConsentPanel/AcceptButton");
        PassGate();
        Launch(0, online);
        Run(3);
    }
    // Then Play, through the loading screen, to the animal selection.
    void ToSelection() {
        LaunchLater();
        Tap("MenuCanvas/PlayButton");
        Run(4.2);
        ASSERT_EQ(scene(), 2);
    }

    // Then the first animal, through the loading screen, to the treatment.
    void ToTreatment() {
        ToSelection();
        Tap("SelectionCanvas/Panda");
        Run(1.2 + 4.2);
        ASSERT_EQ(scene(), 3);
    }
    // Waits (at most 10 s) until no full-screen ad covers the game; headless
    // an ad closes itself when its countdown ends.
    void WaitForAds() {
        for (int i = 0; i < 600 && zb::AdOverlayOf(w()).fullScreen; ++i)
            Step();
        ASSERT_FALSE(zb::AdOverlayOf(w()).fullScreen);
    }

    TestWorld& t() { return *world_; }
    zb::World& w() { return world_->w(); }
    void Step(int frames = 1) { world_->Step(frames); }
    void Run(double seconds) { world_->Run(seconds); }
    int scene() { return w().scenes().activeSceneIndex(); }

    // The object at `path` ("Canvas/Panel/Ok"); fails the test when missing.
    zb::Object& Get(const std::string& path) {
        zb::Object* o = w().Find(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return o ? *o : *w().roots().front();
    }
    bool Shown(const std::string& path) {
        zb::Object* o = w().Find(path);
        return o && o->activeInHierarchy();
    }

    // A press and release on the centre of the element as it is drawn.
    void Tap(const std::string& path) {
        auto rect = zb::ScreenRect(w(), Get(path));
        ASSERT_TRUE(rect.is_array()) << path << " is not drawn";
        zb::Vec2 c{(rect[0].get<float>() + rect[2].get<float>()) / 2,
                   (rect[1].get<float>() + rect[3].get<float>()) / 2};
        t().Down(c);
        Step();
        t().Up(c);
        Step();
    }
    // The parental gate of the scene: its question, answered right (or
    // wrong) on its keypad.
    int GateAnswer() {
        auto* q = Get(kGate + "/Question").GetComponent<zb::Text>();
        std::istringstream in(q ? q->text : "");
        int a = 0, b = 0;
        std::string times;
        in >> a >> times >> b;
        return a * b;
    }
    void TypeOnGate(int number) {
        for (char c : std::to_string(number))
            Tap(kGate + "/Keypad/Digit" + std::string(1, c));
    }
    void PassGate() {
        ASSERT_TRUE(Shown(kGate)) << "the parental gate is not open";
        TypeOnGate(GateAnswer());
    }
    // A two-digit answer that is wrong.
    void FailGate() {
        ASSERT_TRUE(Shown(kGate)) << "the parental gate is not open";
        const int right = GateAnswer();
        TypeOnGate(right == 99 ? 98 : right + 1);
    }
    static inline const std::string kGate = "ParentalGateCanvas/ParentalGate";

    void HoldBack() { w().input().Push({zb::InputEvent::Type::KeyDown, 0, 0, zb::Key::Escape}); }
    void ReleaseBack() { w().input().Push({zb::InputEvent::Type::KeyUp, 0, 0, zb::Key::Escape}); }

    zb::AudioSource* Source(const std::string& name) {
        if (!AudioManager::instance(w())) return nullptr;
        for (const Sound& s : AudioManager::instance(w())->sounds)
            if (s.name == name) return s.source;
        return nullptr;
    }
    bool Playing(const std::string& name) {
        zb::AudioSource* s = Source(name);
        return s && s->isPlaying();
    }
    // Silences an effect, so that a later check sees only new plays.
    void Silence(const std::string& name) {
        if (zb::AudioSource* s = Source(name)) s->Stop();
    }
    bool MenuMusic() { return Music(AudioManager::kMenuMusic); }
    bool GameMusic() { return Music(AudioManager::kGameMusic); }

    // Calls to the ad SDK with `op` ("show", "hide", ...) for `format`.
    int AdCalls(const std::string& op, const std::string& format) {
        int n = 0;
        for (const auto& line : zb::LocalAdsOf(w())->journal())
            if (line.value("op", "") == op && line.value("format", "") == format) ++n;
        return n;
    }
    int Reports(const std::string& scene, const std::string& key, const std::string& value) {
        int n = 0;
        for (const auto& e : t().analytics->events)
            if (e.name == scene && e.params.size() == 1 && e.params[0].first == key &&
                e.params[0].second == value)
                ++n;
        return n;
    }
    bool Pref(const std::string& key, int& value) {
        if (!w().prefs().HasKey(key)) return false;
        value = w().prefs().GetInt(key);
        return true;
    }

private:
    bool Music(int entry) {
        if (!AudioManager::instance(w())) return false;
        zb::AudioSource* s = AudioManager::instance(w())->sounds[static_cast<size_t>(entry)].source;
        return s && s->isPlaying();
    }

    std::filesystem::path dir_;
    std::unique_ptr<TestWorld> world_;
};

} // namespace zbtest
