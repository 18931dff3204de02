#include "platform/backends/sdl/sdl_window.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace zb::sdl {

void SetVideoHints() {
    // The software renderer draws straight into the window's framebuffer. With
    // framebuffer acceleration on, SDL first probes OpenGL, which on a
    // virtual display costs twice the start-up time and seven times the memory.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // One pointer: touches are handled as touches, never also as a mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

WindowSize FitWindow(WindowSize usable, WindowSize decorations) {
    const int w = usable.width - decorations.width, h = usable.height - decorations.height;
    if (w >= kDefaultWindow.width && h >= kDefaultWindow.height) return kDefaultWindow;
    // The largest 16:9 that fits, and never so small that nothing is seen.
    int fitH = std::min(h, w * 9 / 16);
    fitH = std::max(fitH, 180);
    return {fitH * 16 / 9, fitH};
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<Window> w(new Window());
    WindowSize size{options.width, options.height};
    SDL_Rect usable{};
    const bool fit = options.fitDesktop && SDL_GetDisplayUsableBounds(0, &usable) == 0 &&
                     usable.w > 0 && usable.h > 0;
    // Until the window exists its title bar is not known: a usual one is
    // allowed for, and measured once the window is there.
    constexpr WindowSize kTitleBar{0, 32};
    if (fit) size = FitWindow({usable.w, usable.h}, kTitleBar);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, size.width, size.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                      (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!w->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (fit && SDL_GetWindowBordersSize(w->window_, &top, &left, &bottom, &right) == 0) {
        const WindowSize measured = FitWindow({usable.w, usable.h}, {left + right, top + bottom});
        if (measured.width != size.width || measured.height != size.height) {
            SDL_SetWindowSize(w->window_, measured.width, measured.height);
            SDL_SetWindowPosition(w->window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    // The software renderer unless SDL_RENDER_DRIVER asks for another: under
    // a virtual display it is far cheaper than OpenGL on a software
    // rasteriser, and on real machines it keeps up easily at these sizes.
#ifdef __EMSCRIPTEN__
    // In a browser WebGL is the fast way to the screen, and the page's
    // animation frames pace the game; the software renderer is the fallback.
    w->renderer_ =
        SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
#endif
    if (!w->renderer_ && options.vsync)
        w->renderer_ =
            SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
    if (!w->renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    const bool known = SDL_GetRendererInfo(w->renderer_, &info) == 0;
    w->pacer_ = FramePacer(known && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0);
    w->software_ = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return w;
}

Window::~Window() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

std::string Window::rendererName() const {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

void Window::DrawableSize(int& w, int& h) const {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
        SDL_GetWindowSize(window_, &w, &h);
}

Vec2 Window::PixelsPerPoint() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    DrawableSize(pw, ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {1, 1};
    return {static_cast<float>(pw) / static_cast<float>(ww),
            static_cast<float>(ph) / static_cast<float>(wh)};
}

bool Window::minimised() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void Window::ToggleFullscreen() {
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::SetIcon(SDL_Surface* icon) {
    if (icon) SDL_SetWindowIcon(window_, icon);
}

WindowKey ClassifyKey(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return WindowKey::ToggleFullscreen;
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    const bool altOnly = (key.mod & KMOD_ALT) && !(key.mod & (KMOD_CTRL | KMOD_GUI));
    if (enter && altOnly) return WindowKey::ToggleFullscreen;
    if (key.sym == SDLK_ESCAPE || key.scancode == SDL_SCANCODE_AC_BACK) return WindowKey::Back;
    return WindowKey::None;
}

namespace {

// Window events after which the picture on screen may be gone or stale.
bool RedrawsWindow(Uint8 event) {
    switch (event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
        return true;
    default:
        return false;
    }
}

} // namespace

bool Window::Poll(PointerMap& map, const std::function<void(const InputEvent&)>& feed) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            open = false;
            break;
        case SDL_KEYDOWN:
            // The window's own keys never reach the game.
            if (!e.key.repeat && ClassifyKey(e.key.keysym) == WindowKey::ToggleFullscreen) {
                ToggleFullscreen();
                break;
            }
            input_.Handle(e, map, ww, wh, feed);
            break;
        case SDL_WINDOWEVENT:
            // A press that the window will never see released (focus went
            // elsewhere) ends here, so no tool stays stuck to the pointer.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.Cancel(map, feed);
            if (RedrawsWindow(e.window.event)) redraw_ = true;
            break;
        default:
            input_.Handle(e, map, ww, wh, feed);
            break;
        }
    }
    return open;
}

void Window::Present(const std::vector<SDL_Rect>& parts) {
    presented_ = true;
    if (software_ && !parts.empty()) {
        // What is queued goes into the window's surface first; then only the
        // parts that changed go to the screen.
        SDL_RenderFlush(renderer_);
        if (SDL_UpdateWindowSurfaceRects(window_, parts.data(), static_cast<int>(parts.size())) ==
            0)
            return;
        // The surface went (a resize not yet seen): all of it, drawn anew.
        redraw_ = true;
    }
    SDL_RenderPresent(renderer_);
}

double Window::RefreshPeriod() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / std::clamp(mode.refresh_rate, 30, 240);
    return 1.0 / 60;
}

void Window::Pace() {
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
    const double sleep = pacer_.Next(now, RefreshPeriod(), presented_);
    presented_ = false;
    if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
}

double FrameClock::Tick() {
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = last_ ? static_cast<double>(now - last_) /
                            static_cast<double>(SDL_GetPerformanceFrequency())
                      : 0;
    last_ = now;
    return Clamp(dt);
}

} // namespace zb::sdl
