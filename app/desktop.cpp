// The desktop game: a window with sound, and screenshots without a display.
#ifdef ZB_HAVE_SDL
#include "app/desktop.h"

#include "app/autoplay.h"
#include "app/cache_dir.h"
#include "app/session.h"
#include "platform/audio/deferred_audio.h"
#include "platform/backends/sdl/font_lookup.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/backends/sdl/surface_target.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdk/local_ads.h"
#include "platform/services/log.h"

#include <SDL.h>
#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdlib>
#include <cstring>

namespace app {

namespace {

constexpr double kFixedStep = 1.0 / 60.0;
constexpr const char* kTitle = "Zunderbay";

zb::sdl::RendererConfig RendererSetup(const Options& options, std::string& fontError) {
    zb::sdl::RendererConfig c;
    c.spriteDir = std::string(ZB_CONTENT_DIR) + "/sprites";
    c.fontPath = zb::sdl::FindFont(fontError);
    c.cacheDir = CacheDirFor(options);
    return c;
}

// A display that shows nothing (SDL's dummy and offscreen drivers) is none.
bool RealVideoDriver() {
    const char* name = SDL_GetCurrentVideoDriver();
    return name && std::strcmp(name, "dummy") != 0 && std::strcmp(name, "offscreen") != 0;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "zunderbay: %s\n", what.c_str());
}

void ReportFontProblem(zb::World& world, const std::string& fontError) {
    if (fontError.empty()) return;
    Fail(fontError);
    world.log().Error(fontError);
}

} // namespace

bool DesktopAvailable() {
#if defined(__linux__) && !defined(__ANDROID__)
    // No display named: do not let SDL probe for one (its Wayland probe
    // prints an error of its own).
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")) return false;
#endif
    zb::sdl::SetVideoHints();
    // Started once: the window opened next uses this video start-up, as a
    // second one would cost another connection to the display.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (RealVideoDriver()) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

int RunDesktop(const Options& options) {
#ifdef __GLIBC__
    // Textures and clips are large and come and go with the scenes. Served
    // straight from the system (a fixed threshold: glibc would otherwise
    // raise it after the first large free), they go back when freed, so the
    // memory the game holds is what the current scene uses.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    zb::sdl::SetVideoHints();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(std::string("cannot start the display: ") + SDL_GetError());
        return 1;
    }
    std::string error, fontError, audioError;
    int status = 1;
    {
        auto window = zb::sdl::Window::Open({kTitle, options.width, options.height}, error);
        if (!window) {
            Fail(error);
            SDL_Quit();
            return 1;
        }
        zb::sdl::SdlRenderer renderer(window->renderer(), RendererSetup(options, fontError));
        zb::Backends backends;
        backends.render = &renderer;
        // The sound device is opened once the first frame is on screen.
        auto deferred = std::make_unique<zb::DeferredAudio>();
        zb::DeferredAudio* sound = deferred.get();
        backends.audio = std::move(deferred);
        auto session = Session::Create(options, std::move(backends), error);
        if (!session) {
            Fail(error);
            SDL_Quit();
            return 1;
        }
        zb::World& world = session->world();
        world.log().echo = true;
        ReportFontProblem(world, fontError);
        zb::sdl::MixerAudio* mixer = nullptr;
        auto openSound = [&] {
            auto opened = zb::sdl::MixerAudio::Open(audioError);
            if (!opened) {
                world.log().Info("No audio device (" + audioError + "); playing without sound");
                return;
            }
            opened->onError = [&world](const std::string& what) { world.log().Error(what); };
            mixer = opened.get();
            sound->Attach(std::move(opened));
        };
        int scene = world.scenes().activeSceneIndex();
        if (options.autoplay) session->AddDriver(MakeAutoplay(options));

        bool soundOpened = false;
        zb::sdl::PointerMap pointer;
        zb::sdl::FrameClock clock;
        auto feed = [&session](const zb::InputEvent& e) { session->Feed(e); };
        for (;;) {
            int w = 0, h = 0;
            window->DrawableSize(w, h);
            world.screen().width = w;
            world.screen().height = h;
            zb::Camera* cam = world.mainCamera();
            pointer.SetGeometry(window->PixelsPerPoint(),
                                cam ? cam->Viewport() : world.screen().Viewport(0));
            zb::AdOverlayView ad = zb::AdOverlayOf(world);
            pointer.SetOverlays(ad.fullScreen, ad.bannerShown
                                                   ? std::optional<zb::Rect>(ad.bannerRect)
                                                   : std::nullopt);
            if (!window->Poll(pointer, feed)) break;
            bool visible = !window->minimised();
            renderer.SetDrawing(visible);
            if (!session->Frame(clock.Tick())) break;
            if (visible) window->Present();
            if (!soundOpened && (visible || session->frame() > 1)) {
                soundOpened = true;
                openSound();
            }
            if (world.scenes().activeSceneIndex() != scene) {
                scene = world.scenes().activeSceneIndex();
                if (mixer) mixer->ReleaseIdle();
            }
            window->Pace();
        }
        session->Finish();
        status = session->exitCode();
        if (status != 0) Fail(session->fatalError());
    }
    SDL_Quit();
    return status;
}

int RunScreenshot(const Options& options) {
    std::string error, fontError;
    auto target = zb::sdl::SurfaceTarget::Create(options.width, options.height, error);
    if (!target) {
        Fail(error);
        return 1;
    }
    zb::sdl::SdlRenderer renderer(target->renderer(), RendererSetup(options, fontError));
    // Attached from the first frame, so that effects and ads run as in a
    // window; only the chosen frame is drawn.
    renderer.SetDrawing(false);
    zb::Backends backends;
    backends.render = &renderer;
    auto session = Session::Create(options, std::move(backends), error);
    if (!session) {
        Fail(error);
        return 1;
    }
    ReportFontProblem(session->world(), fontError);
    if (options.autoplay) session->AddDriver(MakeAutoplay(options));
    const int wanted = options.screenshotFrame.value_or(0);
    for (;;) {
        const int frame = session->frame();
        renderer.SetDrawing(frame == wanted);
        bool more = session->Frame(kFixedStep);
        if (frame == wanted) break;
        if (!more) {
            session->Finish();
            if (session->exitCode() != 0) {
                Fail(session->fatalError());
                return 1;
            }
            Fail("the run ended at frame " + std::to_string(frame) + ", before frame " +
                 std::to_string(wanted));
            return 1;
        }
    }
    session->Finish();
    if (session->exitCode() != 0) {
        Fail(session->fatalError());
        return 1;
    }
    if (!target->SavePng(options.screenshotFile, error)) {
        Fail(error);
        return 1;
    }
    std::printf("zunderbay: frame %d written to %s\n", wanted, options.screenshotFile.c_str());
    return 0;
}

} // namespace app
#endif
