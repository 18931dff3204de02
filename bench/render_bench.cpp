// One frame of the treatment scene drawn by SDL's software renderer, with the
// tools and the open mouth in view. The draw-list build (walking the world,
// poses, sorting) is measured on its own too. With a display (for example
// under xvfb-run), the same frame is drawn into a real window with the
// software and the OpenGL renderers, with and without the sprite atlas.
#include "app/session.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/backends/sdl/surface_target.h"
#include "platform/render/draw_list.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr int kSettleFrames = 300; // the patient has grown, the tube and panel are in

struct TreatmentRun {
    std::unique_ptr<app::Session> session;
    std::string error;

    TreatmentRun(zb::RenderBackend* renderer, int w, int h) {
        app::Options o;
        o.startScene = 3;
        o.content = {ZB_CONTENT_DIR, ZB_SOUNDS_DIR, ZB_LOCALE_DIR};
        o.offline = true;
        o.width = w;
        o.height = h;
        o.dataDir = (std::filesystem::temp_directory_path() / "zb_render_bench").string();
        zb::Backends b;
        b.render = renderer;
        session = app::Session::Create(o, std::move(b), error);
        if (session)
            for (int i = 0; i < kSettleFrames; ++i)
                session->Frame(1.0 / 60);
    }
};

zb::sdl::RendererConfig Config(bool atlas) {
    return {ZB_CONTENT_DIR "/sprites", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
            atlas, ""};
}

void Report(benchmark::State& state, const zb::sdl::SdlRenderer& r) {
    state.counters["items"] = static_cast<double>(r.stats().items);
    state.counters["texture switches"] = static_cast<double>(r.stats().textureSwitches);
    state.counters["textures"] = static_cast<double>(r.stats().textures);
}

void BM_TreatmentFrameSoftware(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::string error;
    auto target = zb::sdl::SurfaceTarget::Create(w, h, error);
    if (!target) return state.SkipWithError(error.c_str());
    zb::sdl::SdlRenderer renderer(target->renderer(), Config(state.range(2) != 0));
    renderer.SetDrawing(false);
    TreatmentRun run(&renderer, w, h);
    if (!run.session) return state.SkipWithError(run.error.c_str());
    renderer.SetDrawing(true);
    zb::World& world = run.session->world();
    renderer.Render(world); // rasterise every sprite once
    for (auto _ : state)
        renderer.Render(world);
    Report(state, renderer);
}
BENCHMARK(BM_TreatmentFrameSoftware)
    ->ArgNames({"w", "h", "atlas"})
    ->Args({1360, 768, 1})
    ->Args({1360, 768, 0})
    ->Args({2720, 1536, 1})
    ->Unit(benchmark::kMillisecond);

void BM_TreatmentDrawList(benchmark::State& state) {
    TreatmentRun run(nullptr, 1360, 768);
    if (!run.session) return state.SkipWithError(run.error.c_str());
    zb::DrawList list;
    for (auto _ : state) {
        zb::BuildDrawList(run.session->world(), list);
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_TreatmentDrawList)->Unit(benchmark::kMicrosecond);

// Drawn and presented into a window: the cost a player's machine pays per
// frame (no vsync wait; the window's renderer is chosen by name).
void BM_TreatmentFrameWindow(benchmark::State& state) {
    const char* driver = state.range(0) == 0 ? "software" : "opengl";
    zb::sdl::SetVideoHints();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no display");
    std::string error;
    {
        auto window = zb::sdl::Window::Open({"bench", 1360, 768}, error);
        if (!window || window->rendererName() != driver) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return state.SkipWithError(("no " + std::string(driver) + " window").c_str());
        }
        zb::sdl::SdlRenderer renderer(window->renderer(), Config(state.range(1) != 0));
        renderer.SetDrawing(false);
        TreatmentRun run(&renderer, 1360, 768);
        if (!run.session) return state.SkipWithError(run.error.c_str());
        renderer.SetDrawing(true);
        zb::World& world = run.session->world();
        renderer.Render(world);
        window->Present();
        for (auto _ : state) {
            renderer.Render(world);
            window->Present();
        }
        Report(state, renderer);
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_TreatmentFrameWindow)
    ->ArgNames({"opengl", "atlas"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace
