// The desktop game on SDL: a window with sound, and screenshots without a
// display. Built only with the SDL back end (see CMakeLists.txt).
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
#include "platform/backends/sdl/window_icon.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdk/local_ads.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#ifndef __EMSCRIPTEN__
#include "platform/services/system_opener.h"
#endif

#ifdef __EMSCRIPTEN__
#include "platform/backends/web/web_page.h"

#include <emscripten.h>
#endif

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <string>
#include <vector>

namespace app {

namespace {

constexpr double kFixedStep = 1.0 / 60.0;
constexpr const char* kTitle = "Zunderbay";
#ifndef __EMSCRIPTEN__
// Window managers scale the icon down for title bars and up for switchers.
constexpr int kIconSize = 128;
#endif

zb::sdl::RendererConfig RendererSetup(const Options& options, std::string& fontError) {
    zb::sdl::RendererConfig c;
    c.spriteDir = options.content.sprites();
    c.fontPath = zb::sdl::FindFont(options.content.root, fontError);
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
    // Started once: the window opened next uses this video start-up, as a
    // second one would cost another connection to the display.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (RealVideoDriver()) return true;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

namespace {

// One run in a window, with everything it needs on the heap: in the browser
// the page's loop calls Frame long after RunDesktop has returned.
class WindowRun {
public:
    // Opens the window and starts the session; null with `status` set when
    // either fails.
    static std::unique_ptr<WindowRun> Start(const Options& options, int& status);
    ~WindowRun() { Close(); }
    // One frame: the window's events, the game's step, the picture. False
    // once the run is over.
    bool Frame();
    void Pace() {
        if (!unpaced_) window_->Pace();
    }
    // Ends the session and closes the window; the run's exit status.
    int Finish();

private:
    WindowRun() = default;
    void Close();
    // The sound device and the window's icon come once the first frame is
    // on screen: opening the device costs more than everything else up to
    // that frame, and the icon is a drawing to rasterise (or read back).
    void OpenSound();
    void SetIcon();
    std::string iconPath_, cacheDir_;
    bool iconSet_ = false;

    bool unpaced_ = false;
    zb::DeferredAudio* sound_ = nullptr; // null unpaced
    bool soundOpened_ = false;
    zb::sdl::MixerAudio* mixer_ = nullptr;
    int scene_ = -1;
    std::unique_ptr<zb::sdl::Window> window_;
    std::unique_ptr<zb::sdl::SdlRenderer> renderer_;
#ifndef __EMSCRIPTEN__
    // Before the session, whose world holds a call into it. (The page opens
    // links itself.)
    zb::SystemOpener opener_;
    std::vector<std::string> openerFailures_;
#endif
    std::unique_ptr<Session> session_;
    zb::sdl::PointerMap pointer_;
    zb::sdl::FrameClock clock_;
    bool sdlStarted_ = false;
};

// Without --size the first window fits the desktop; a page sizes its own
// canvas.
bool FitsTheDesktop(const Options& options) {
#ifdef __EMSCRIPTEN__
    (void)options;
    return false;
#else
    return !options.sizeGiven;
#endif
}

std::unique_ptr<WindowRun> WindowRun::Start(const Options& options, int& status) {
    status = 1;
    zb::sdl::SetVideoHints();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Fail(std::string("cannot start the display: ") + SDL_GetError());
        return nullptr;
    }
    // Game controllers are welcome, not needed: without them the keys and the
    // pointer still play.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    std::unique_ptr<WindowRun> run(new WindowRun());
    run->sdlStarted_ = true;
    run->unpaced_ = options.unpaced;
    run->iconPath_ = options.content.icon();
    run->cacheDir_ = CacheDirFor(options);
    std::string error, fontError;
    run->window_ = zb::sdl::Window::Open({kTitle, options.width, options.height,
                                          options.fullscreen.value_or(false), !options.unpaced,
                                          FitsTheDesktop(options)},
                                         error);
    if (!run->window_) {
        Fail(error);
        return nullptr;
    }
    zb::sdl::RendererConfig config = RendererSetup(options, fontError);
    config.onlyChanges = true;
    run->renderer_ = std::make_unique<zb::sdl::SdlRenderer>(run->window_->renderer(), config);
    zb::Backends backends;
    backends.render = run->renderer_.get();
    // Unpaced, sounds keep game time as in a headless run (the mixer
    // plays in real time), so the game goes as it would paced.
    if (!options.unpaced) {
        auto deferred = std::make_unique<zb::DeferredAudio>();
        run->sound_ = deferred.get();
        backends.audio = std::move(deferred);
    }
    run->session_ = Session::Create(options, std::move(backends), error);
    if (!run->session_) {
        Fail(error);
        return nullptr;
    }
    zb::World& world = run->session_->world();
    ReportFontProblem(world, fontError);
    if (options.unpaced) world.log().Info("Unpaced: sounds keep game time and are not heard");
    run->scene_ = world.scenes().activeSceneIndex();
    if (options.autoplay) run->session_->AddDriver(MakeAutoplay(options));
#ifdef __EMSCRIPTEN__
    // Links open in a new tab, preferences are kept by the page.
    zb::web::ConnectPage(world);
#else
    world.app().opener = [&world, &opener = run->opener_](const std::string& url,
                                                          zb::Application::Outcome done) {
        std::string why;
        if (opener.Open(url, &why, std::move(done))) return true;
        world.log().Error(why);
        return false;
    };
#endif
    status = 0;
    return run;
}

bool WindowRun::Frame() {
    zb::World& world = session_->world();
    int w = 0, h = 0;
    window_->DrawableSize(w, h);
    world.screen().width = w;
    world.screen().height = h;
    zb::Camera* cam = world.mainCamera();
    pointer_.SetGeometry(window_->PixelsPerPoint(),
                         cam ? cam->Viewport() : world.screen().Viewport(0));
    zb::AdOverlayView ad = zb::AdOverlayOf(world);
    pointer_.SetOverlays(ad.fullScreen,
                         ad.bannerShown ? std::optional<zb::Rect>(ad.bannerRect) : std::nullopt);
    Session& session = *session_;
    if (!window_->Poll(pointer_, [&session](const zb::InputEvent& e) { session.Feed(e); }))
        return false;
    bool visible = !window_->minimised();
    renderer_->SetDrawing(visible);
    if (window_->TakeRedraw()) renderer_->Invalidate();
    // Unpaced: the steps of a headless run, with nothing waited for.
    if (!session.Frame(unpaced_ ? kFixedStep : clock_.Tick())) return false;
    // A picture like the last one is not drawn or presented again: the
    // window still shows it, and pacing sleeps the frame out.
    if (visible && renderer_->drew()) window_->Present(renderer_->changedParts());
    if (sound_ && !soundOpened_ && (visible || session.frame() > 1)) OpenSound();
    if (!iconSet_) SetIcon();
    // A new scene plays its own clips; the old scene's idle ones go.
    if (world.scenes().activeSceneIndex() != scene_) {
        scene_ = world.scenes().activeSceneIndex();
        if (mixer_) mixer_->ReleaseIdle();
    }
#ifndef __EMSCRIPTEN__
    opener_.Reap(&openerFailures_);
    for (const std::string& failure : openerFailures_)
        world.log().Error(failure);
    openerFailures_.clear();
#endif
    return true;
}

void WindowRun::SetIcon() {
    iconSet_ = true;
#ifndef __EMSCRIPTEN__
    // (A page has no window icon: its manifest and favicon stand for it.)
    std::string why;
    window_->SetIcon(zb::sdl::LoadWindowIcon(iconPath_, kIconSize, why, cacheDir_).get());
    if (!why.empty()) session_->world().log().Error(why);
#endif
}

void WindowRun::OpenSound() {
    soundOpened_ = true;
    zb::World& world = session_->world();
    std::string why;
    auto mixer = zb::sdl::MixerAudio::Open(why);
    if (!mixer) {
        world.log().Info("No audio device (" + why + "); playing without sound");
        return;
    }
    mixer->onError = [&world](const std::string& what) { world.log().Error(what); };
    mixer_ = mixer.get();
    sound_->Attach(std::move(mixer));
}

int WindowRun::Finish() {
#ifndef __EMSCRIPTEN__
    opener_.Reap();
#endif
    session_->Finish();
    // A fatal error has already reached stderr as an error line.
    int status = session_->exitCode();
    Close();
    return status;
}

void WindowRun::Close() {
    // The session (and the mixer inside it) before the renderer, the
    // renderer before its window, all before SDL itself.
    session_.reset();
    renderer_.reset();
    window_.reset();
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

#ifdef __EMSCRIPTEN__
// The browser owns the loop and calls this once per frame.
void BrowserFrame(void* arg) {
    auto* run = static_cast<WindowRun*>(arg);
    if (run->Frame()) return;
    emscripten_cancel_main_loop();
    int status = run->Finish();
    delete run;
    std::exit(status);
}
#endif

} // namespace

int RunDesktop(const Options& options) {
#ifdef __GLIBC__
    // Textures and clips are large and come and go with the scenes. Served
    // straight from the system (a fixed threshold: glibc would otherwise
    // raise it after the first large free), they go back when freed, so the
    // memory the game holds is what the current scene uses.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    int status = 1;
    std::unique_ptr<WindowRun> run = WindowRun::Start(options, status);
    if (!run) return status;
#ifdef __EMSCRIPTEN__
    // Does not return: the page's loop runs the frames from here on.
    emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, 1);
    return 0;
#else
    while (run->Frame())
        run->Pace();
    return run->Finish();
#endif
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
