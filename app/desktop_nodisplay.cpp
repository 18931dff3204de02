// Playing without a display on SDL: headless, with a screenshot of each
// moment the progress reporter names.
#include "app/cache_dir.h"
#include "app/desktop.h"
#include "app/desktop_progress.h"
#include "app/headless.h"
#include "app/session.h"
#include "platform/services/log.h"

#include "platform/backends/sdl/font_lookup.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/surface_target.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace app {

namespace {

// Screenshots of an earlier run are replaced, never mixed with this one's.
void ClearOldShots(const std::string& dir) {
    // With the error code overload a folder that cannot be read gives an empty loop instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        // rfind from position 0 can match only at the start, so "autoplay-02-selection.png" goes
        // while other files in the folder stay. Names carry the moment as well as the number, so a
        // new run would not simply overwrite the old ones.
        if (name.rfind("autoplay-", 0) == 0 && entry.path().extension() == ".png")
            std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace

int RunWithoutDisplay(const Options& options) {
    std::string dataDir, error;
    if (!ResolveDataDir(options, dataDir, error)) {
        std::fprintf(stderr, "zunderbay: %s\n", error.c_str());
        return 1;
    }
    const std::string shotDir = dataDir + "/screenshots";
    std::error_code ec;
    std::filesystem::create_directories(shotDir, ec);
    std::unique_ptr<zb::sdl::SurfaceTarget> target;
    // Either failure leaves target null; ec then tells which of the two messages to print.
    if (!ec) target = zb::sdl::SurfaceTarget::Create(options.width, options.height, error);
    if (!target) {
        std::fprintf(stderr, "zunderbay: no screenshots (%s)\n",
                     ec ? ec.message().c_str() : error.c_str());
        // Without hooks the reporter prints its lines and takes no pictures, so the run still goes
        // ahead.
        return RunHeadless(
            options, [](Session& s) { s.AddDriver(std::make_unique<ProgressReporter>(stdout)); });
    }
    ClearOldShots(shotDir);
    std::string fontError;
    zb::sdl::RendererConfig config;
    config.spriteDir = options.content.sprites();
    config.fontPath = zb::sdl::FindFont(options.content.root, fontError);
    config.cacheDir = CacheDirFor(options);
    zb::sdl::SdlRenderer renderer(target->renderer(), config);
    // Drawing stays off except for the frames the reporter asks for.
    renderer.SetDrawing(false);
    std::printf("zunderbay: screenshots go to %s\n", shotDir.c_str());
    ShotHooks hooks;
    // The reporter arms before a frame and saves before the next one, so exactly one frame is
    // drawn for each picture.
    hooks.arm = [&renderer] { renderer.SetDrawing(true); };
    hooks.save = [&renderer, &target](const std::string& path, std::string& why) {
        renderer.SetDrawing(false);
        return target->SavePng(path, why);
    };
    // The session lives entirely inside this call, so target and renderer outlast the references
    // held by it and the hooks. The renderer is attached before the first frame.
    return RunHeadless(options, [&](Session& s) {
        if (!fontError.empty()) s.world().log().Error(fontError);
        s.world().SetRenderer(&renderer);
        s.AddDriver(std::make_unique<ProgressReporter>(stdout, hooks, shotDir));
    });
}

} // namespace app
