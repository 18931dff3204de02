// One logic frame of the settled treatment (the patient grown, the tools in,
// nobody touching: the world's frame with nothing drawn) against one frame
// of 200 sprites drawn by SDL's software renderer, measured in the same run.
// Goal: the logic frame stays under 2 % of the drawn frame.
#include "figure.h"

#include "app/session.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/engine_types.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

#ifdef ZB_HAVE_SDL
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/surface_target.h"
#endif

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace zbbench {

namespace {

// Starts directly in the scene to be measured and adds no bot, so no play disturbs the settled
// state. If the session cannot be built, no "logic" region is recorded.
void MeasureTreatment(Meter& m) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / "zb_engine_limits_treatment";
    fs::remove_all(data);
    app::Options o;
    o.headless = true;
    o.startScene = 3;
    o.content = {ZB_CONTENT_DIR, ZB_SOUNDS_DIR, ZB_LOCALE_DIR};
    o.dataDir = data.string();
    std::string error;
    auto session = app::Session::Create(o, {}, error);
    if (!session) {
        std::fprintf(stderr, "zb_engine_limits: %s\n", error.c_str());
        return;
    }
    // 300 frames at 1/60 s are five seconds of game time, run before the region so that the
    // opening animations stay out of the figure.
    for (int i = 0; i < 300; ++i) // grown, greeted, mouth open, tools in
        session->Frame(1.0 / 60);
    // Seven runs of 60 frames, each going on from where the last one ended, so the timed runs
    // cover 420 successive frames, not the same second repeated.
    m.Region("logic", 60, 7, [&] { session->Frame(1.0 / 60); });
    // The session goes before its data folder does, so nothing it still holds or writes there
    // outlives the removal.
    session.reset();
    fs::remove_all(data);
}

#ifdef ZB_HAVE_SDL
// 200 sprites of the game's own art over the whole view, drawn into a
// 1360x768 picture in memory.
void MeasureSprites(Meter& m) {
    std::string error;
    auto target = zb::sdl::SurfaceTarget::Create(1360, 768, error);
    if (!target) {
        std::fprintf(stderr, "zb_engine_limits: %s\n", error.c_str());
        return;
    }
    std::vector<std::string> art;
    // Directory order is unspecified, so the names are sorted before the list is cut to 20; the
    // same files are then drawn in every run. The minimum stops resize from padding a shorter list
    // with empty names.
    for (const auto& e : std::filesystem::directory_iterator(ZB_CONTENT_DIR "/sprites"))
        if (e.path().extension() == ".svg") art.push_back(e.path().filename().string());
    std::sort(art.begin(), art.end());
    art.resize(std::min<size_t>(art.size(), 20));

    // Declared before the world, which is given a pointer to it, and therefore destroyed after it.
    zb::Registry registry;
    zb::RegisterEngineTypes(registry);
    zb::WorldConfig config;
    config.registry = &registry;
    zb::World world(std::move(config));
    zb::Object& cam = world.CreateObject("Main Camera");
    cam.SetLocalPosition({0, 0, -10});
    // 85/48 equals 1360/768, the shape of the target picture.
    cam.AddComponent<zb::Camera>().aspect = 85.0f / 48.0f;
    for (int i = 0; i < 200; ++i) {
        zb::Object& o = world.CreateObject("sprite");
        // A grid of 20 columns and 10 rows; the integer division picks the row. Sprite 199 lands
        // in column 19, row 9, at x 8.15 and y 4.5. Sprites are 1.5 units wide but 0.85 apart, so
        // neighbours overlap and pixels are drawn several times.
        o.SetLocalPosition({-8 + (i % 20) * 0.85f, -4.5f + (i / 20) * 1.0f, 0});
        auto& sr = o.AddComponent<zb::SpriteRenderer>();
        sr.sprite = art[static_cast<size_t>(i) % art.size()];
        sr.size = {1.5f, 1.5f};
        sr.sortingOrder = i % 5;
    }
    // The world is stepped once and not again, so each measured render draws the same picture.
    world.Step(1.0 / 60);
    zb::sdl::SdlRenderer renderer(target->renderer(), {ZB_CONTENT_DIR "/sprites", "", true});
    renderer.Render(world); // every sprite rasterised once
    m.Region("sprites", 5, 7, [&] { renderer.Render(world); });
}
#endif

// Without SDL only the logic region is measured, and the report then has no reference to compare
// with.
void Measure(Meter& m) {
    MeasureTreatment(m);
#ifdef ZB_HAVE_SDL
    MeasureSprites(m);
#endif
}

// Instruction counts are used only when both regions have them, so a count is never set against a
// time. Otherwise the times decide: 50 us against 5 ms is a share of 1 %, which meets the goal.
std::string Report(const Meter& m) {
    char line[512];
    auto logic = m.Instructions("logic"), sprites = m.Instructions("sprites");
    const double tl = m.Seconds("logic"), ts = m.Seconds("sprites");
    if (logic && sprites) {
        double share = *logic / *sprites * 100;
        std::snprintf(line, sizeof line,
                      "logic frame of the settled treatment: %s instructions, %.3f %% of a "
                      "200-sprite software frame (%s) [time %.1f us vs %.2f ms]; goal <= 2 %%: %s",
                      Grouped(*logic).c_str(), share, Grouped(*sprites).c_str(), tl * 1e6, ts * 1e3,
                      Verdict(share <= 2));
    } else if (ts > 0) {
        double share = tl / ts * 100;
        std::snprintf(line, sizeof line,
                      "logic frame of the settled treatment: %.1f us, %.3f %% of a 200-sprite "
                      "software frame (%.2f ms); goal <= 2 %%: %s",
                      tl * 1e6, share, ts * 1e3, Verdict(share <= 2));
    } else {
        // No share can be formed here, so the line gives no verdict.
        std::snprintf(line, sizeof line,
                      "logic frame of the settled treatment: %.1f us (no SDL: nothing drawn to "
                      "compare with)",
                      tl * 1e6);
    }
    return line;
}

} // namespace

// The true makes main.cpp ask for instruction counts as well, which runs Measure again in a copy
// of the program under callgrind.
extern const Figure kTreatmentLogic{"treatment-logic", true, &Measure, &Report};

} // namespace zbbench
