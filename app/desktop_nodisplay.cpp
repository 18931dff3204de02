#include "app/cache_dir.h"
#include "app/desktop.h"
#include "app/desktop_progress.h"
#include "app/headless.h"
#include "app/session.h"

#ifdef ZB_HAVE_SDL
#include "platform/backends/sdl/font_lookup.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/surface_target.h"
#endif

#include <cstdio>
#include <filesystem>
#include <memory>

namespace app {

#ifdef ZB_HAVE_SDL
namespace {

// Screenshots of an earlier run are replaced, never mixed with this one's.
void ClearOldShots(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("autoplay-", 0) == 0 && entry.path().extension() == ".png")
            std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace
#endif

int RunWithoutDisplay(const Options& options) {
    std::string dataDir, error;
    if (!ResolveDataDir(options, dataDir, error)) {
        std::fprintf(stderr, "zunderbay: %s\n", error.c_str());
        return 1;
    }
#ifdef ZB_HAVE_SDL
    const std::string shotDir = dataDir + "/screenshots";
    std::error_code ec;
    std::filesystem::create_directories(shotDir, ec);
    std::unique_ptr<zb::sdl::SurfaceTarget> target;
    if (!ec) target = zb::sdl::SurfaceTarget::Create(options.width, options.height, error);
    if (!target) {
        std::fprintf(stderr, "zunderbay: no screenshots (%s)\n",
                     ec ? ec.message().c_str() : error.c_str());
        return RunHeadless(
            options, [](Session& s) { s.AddDriver(std::make_unique<ProgressReporter>(stdout)); });
    }
    ClearOldShots(shotDir);
    std::string fontError;
    zb::sdl::RendererConfig config;
    config.spriteDir = std::string(ZB_CONTENT_DIR) + "/sprites";
    config.fontPath = zb::sdl::FindFont(fontError);
    config.cacheDir = CacheDirFor(options);
    if (!fontError.empty()) std::fprintf(stderr, "zunderbay: %s\n", fontError.c_str());
    zb::sdl::SdlRenderer renderer(target->renderer(), config);
    renderer.SetDrawing(false);
    std::printf("zunderbay: screenshots go to %s\n", shotDir.c_str());
    ShotHooks hooks;
    hooks.arm = [&renderer] { renderer.SetDrawing(true); };
    hooks.save = [&renderer, &target](const std::string& path, std::string& why) {
        renderer.SetDrawing(false);
        return target->SavePng(path, why);
    };
    return RunHeadless(options, [&](Session& s) {
        s.world().SetRenderer(&renderer);
        s.AddDriver(std::make_unique<ProgressReporter>(stdout, hooks, shotDir));
    });
#else
    return RunHeadless(options,
                       [](Session& s) { s.AddDriver(std::make_unique<ProgressReporter>(stdout)); });
#endif
}

} // namespace app
