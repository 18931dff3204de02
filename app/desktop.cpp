// The desktop game on SDL: a window with sound, and screenshots without a
// display. Built only with the SDL back end (see CMakeLists.txt).
#include "app/desktop.h"

#include "app/autoplay.h"
#include "app/session.h"
#include "platform/backends/sdl/font_lookup.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/backends/sdl/surface_target.h"
#include "platform/backends/sdl/window_icon.h"
#include "platform/render/camera.h"
#include "platform/sdk/local_ads.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/system_opener.h"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace app {

namespace {

constexpr double kFixedStep = 1.0 / 60.0;
constexpr const char* kTitle = "Zunderbay";
// Window managers scale the icon down for title bars and up for switchers.
constexpr int kIconSize = 128;

zb::sdl::RendererConfig RendererSetup(const Options& options, std::string& fontError) {
    zb::sdl::RendererConfig c;
    c.spriteDir = options.content.sprites();
    c.fontPath = zb::sdl::FindFont(fontError);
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

// Errors of the log reach stderr too.
void ReportFontProblem(zb::World& world, const std::string& fontError) {
    if (!fontError.empty()) world.log().Error(fontError);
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
    if (SDL_VideoInit(nullptr) != 0) return false;
    bool real = RealVideoDriver();
    SDL_VideoQuit();
    return real;
}

int RunDesktop(const Options& options) {
    zb::sdl::SetVideoHints();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(std::string("cannot start the display: ") + SDL_GetError());
        return 1;
    }
    std::string error, fontError, audioError;
    int status = 1;
    {
        auto window = zb::sdl::Window::Open({kTitle, options.width, options.height,
                                             options.fullscreen.value_or(false), !options.unpaced},
                                            error);
        if (!window) {
            Fail(error);
            SDL_Quit();
            return 1;
        }
        std::string iconError;
        window->SetIcon(
            zb::sdl::LoadWindowIcon(options.content.icon(), kIconSize, iconError).get());
        zb::sdl::SdlRenderer renderer(window->renderer(), RendererSetup(options, fontError));
        zb::Backends backends;
        backends.render = &renderer;
        // Unpaced, sounds keep game time as in a headless run (the mixer
        // plays in real time), so the game goes as it would paced.
        std::unique_ptr<zb::sdl::MixerAudio> mixer;
        if (!options.unpaced) mixer = zb::sdl::MixerAudio::Open(audioError);
        zb::sdl::MixerAudio* sound = mixer.get();
        if (mixer) backends.audio = std::move(mixer);
        // Declared before the session, whose world holds a call into it.
        zb::SystemOpener opener;
        auto session = Session::Create(options, std::move(backends), error);
        if (!session) {
            Fail(error);
            SDL_Quit();
            return 1;
        }
        zb::World& world = session->world();
        ReportFontProblem(world, fontError);
        if (!iconError.empty()) world.log().Error(iconError);
        if (sound)
            sound->onError = [&world](const std::string& what) { world.log().Error(what); };
        else if (options.unpaced)
            world.log().Info("Unpaced: sounds keep game time and are not heard");
        else
            world.log().Info("No audio device (" + audioError + "); playing without sound");
        if (options.autoplay) session->AddDriver(MakeAutoplay(options));
        world.app().opener = [&world, &opener](const std::string& url) {
            std::string why;
            if (opener.Open(url, &why)) return true;
            world.log().Error(why);
            return false;
        };
        std::vector<std::string> openerFailures;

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
            // Unpaced: the steps of a headless run, with nothing waited for.
            if (!session->Frame(options.unpaced ? kFixedStep : clock.Tick())) break;
            if (visible) window->Present();
            opener.Reap(&openerFailures);
            for (const std::string& failure : openerFailures)
                world.log().Error(failure);
            openerFailures.clear();
            if (!options.unpaced) window->Pace();
        }
        opener.Reap();
        session->Finish();
        // A fatal error has already reached stderr as an error line.
        status = session->exitCode();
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
            if (session->exitCode() != 0) return 1;
            Fail("the run ended at frame " + std::to_string(frame) + ", before frame " +
                 std::to_string(wanted));
            return 1;
        }
    }
    session->Finish();
    if (session->exitCode() != 0) return 1;
    if (!target->SavePng(options.screenshotFile, error)) {
        Fail(error);
        return 1;
    }
    std::printf("zunderbay: frame %d written to %s\n", wanted, options.screenshotFile.c_str());
    return 0;
}

} // namespace app
