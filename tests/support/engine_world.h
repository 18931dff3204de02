#pragma once
// A headless world for engine tests: the engine's component types only (add
// a test's own with `registry`), in-memory prefs and analytics, headless
// audio, a seeded random generator, and helpers to step frames and drive the
// pointer in screen pixels. Game tests use TestWorld (test_world.h).
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/engine_types.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/sdk/analytics_backend.h"
#include "platform/sdk/local_ads.h"
#include "platform/services/content_paths.h"
#include "platform/services/log.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zbtest {

// This source tree's content and this build's sounds, as the game finds them
// when it runs from the build tree.
inline zb::ContentPaths BuildTreeContent() {
    return {ZB_CONTENT_DIR, ZB_SOUNDS_DIR, ZB_LOCALE_DIR};
}

struct TestWorldOptions {
    std::string prefsPath;
    bool withCamera = true;
    uint64_t seed = 1;
    std::vector<std::string> buildList;
    bool online = true;
    // Gives the world the local ad network with these settings (none by default).
    std::optional<zb::LocalAdSettings> localAds;
};

class EngineWorld {
public:
    using RegisterTypes = void (*)(zb::Registry&);

    explicit EngineWorld(TestWorldOptions opts = {},
                         RegisterTypes registerTypes = &zb::RegisterEngineTypes) {
        registerTypes(registry);
        zb::WorldConfig config;
        config.registry = &registry;
        config.prefsPath = opts.prefsPath;
        config.soundsDir = ZB_SOUNDS_DIR;
        config.seed = opts.seed;
        config.online = opts.online;
        config.buildList = opts.buildList;
        zb::Backends backends;
        auto analyticsOwned = std::make_unique<zb::MemoryAnalytics>();
        analytics = analyticsOwned.get();
        backends.analytics = std::move(analyticsOwned);
        if (opts.localAds) backends.ads = zb::MakeLocalAdNetwork(*opts.localAds);
        world = std::make_unique<zb::World>(std::move(config), std::move(backends));
        if (opts.withCamera) {
            zb::Object& cam = world->CreateObject("Main Camera");
            cam.SetLocalPosition({0, 0, -10});
            cam.AddComponent<zb::Camera>().aspect = 85.0f / 48.0f;
            cam.MarkDontDestroyOnLoad();
        }
    }

    zb::World& w() { return *world; }
    zb::Log& log() { return world->log(); }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(1.0 / 60.0);
    }
    // Steps until `seconds` of unscaled time have passed.
    void Run(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Screen position (pixels) of a world point.
    zb::Vec2 ScreenOf(const zb::Vec3& p) { return world->mainCamera()->WorldToScreenPoint(p); }
    void Down(zb::Vec2 s) { world->input().Push({zb::InputEvent::Type::Down, s.x, s.y}); }
    void Move(zb::Vec2 s) { world->input().Push({zb::InputEvent::Type::Move, s.x, s.y}); }
    void Up(zb::Vec2 s) { world->input().Push({zb::InputEvent::Type::Up, s.x, s.y}); }
    void DownAt(const zb::Vec3& p) { Down(ScreenOf(p)); }
    void MoveTo(const zb::Vec3& p) { Move(ScreenOf(p)); }
    void UpAt(const zb::Vec3& p) { Up(ScreenOf(p)); }

    zb::Registry registry;
    std::unique_ptr<zb::World> world;
    zb::MemoryAnalytics* analytics = nullptr;
};

} // namespace zbtest
