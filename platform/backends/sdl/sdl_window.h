#pragma once
// The game's window: resizable, high-DPI aware, F11 or Alt+Enter for
// fullscreen, with the game's icon and the renderer that draws into it. Its
// input (mouse, touch, keys, game controllers) goes through SdlInput.
#include "platform/backends/sdl/frame_pacer.h"
#include "platform/backends/sdl/pointer_map.h"
#include "platform/backends/sdl/sdl_input.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

#include <SDL.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zb::sdl {

// SDL hints the game runs with; set before SDL starts its video.
void SetVideoHints();

struct WindowSize {
    int width = 0, height = 0;
};
constexpr WindowSize kDefaultWindow{1360, 768};
// The first size of a window on a desktop whose usable area (without its
// panels) is `usable`, with `decorations` (title bar and borders) around the
// window: the game's own 1360x768 where it fits, else the largest 16:9 that
// does.
WindowSize FitWindow(WindowSize usable, WindowSize decorations);

struct WindowOptions {
    std::string title;
    int width = 1360, height = 768;
    bool fullscreen = false; // fullscreen on the desktop's own resolution
    // false: present each frame as soon as it is drawn, never waiting for
    // the display (unpaced runs).
    bool vsync = true;
    // Fit the desktop's usable area instead of width x height (no --size).
    bool fitDesktop = false;
};

// What a key press means to the window rather than to the game.
enum class WindowKey { None, ToggleFullscreen, Back };
// F11 and Alt+Enter toggle fullscreen; Escape and a phone's back key are the
// game's back key.
WindowKey ClassifyKey(const SDL_Keysym& key);

class Window {
public:
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    std::string rendererName() const;
    // The drawable's size in pixels.
    void DrawableSize(int& w, int& h) const;
    // Drawable pixels per window point (2 on a doubled high-DPI screen).
    Vec2 PixelsPerPoint() const;
    bool minimised() const;

    // Handles the pending events: game input goes through `map` to `feed`.
    // False once the player closed the window.
    bool Poll(PointerMap& map, const std::function<void(const InputEvent&)>& feed);
    // Whether the picture must be drawn again although nothing in it
    // changed (the window was uncovered, resized, shown, or took or lost
    // the focus) since the last call.
    bool TakeRedraw() {
        const bool r = redraw_;
        redraw_ = false;
        return r;
    }
    void ToggleFullscreen();
    // The picture window managers show for the game (taskbar, title bar,
    // switcher). The window keeps its own copy.
    void SetIcon(SDL_Surface* icon);
    // Shows the renderer's picture: all of it, or only `parts` of it (in
    // pixels) when the renderer drew only those over the picture before.
    void Present(const std::vector<SDL_Rect>& parts = {});
    // Ends the frame: sleeps until the display's next refresh is due, unless
    // presenting itself waits for it (see FramePacer).
    void Pace();
    // The display's refresh period in seconds (1/60 when it does not say).
    double RefreshPeriod() const;
    bool presentWaits() const { return pacer_.presentWaits(); }

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    FramePacer pacer_{false};
    bool presented_ = false;
    // The software renderer draws straight into the window's surface, which
    // can be sent to the screen in parts.
    bool software_ = false;
    SdlInput input_;
    bool redraw_ = true;
};

// Frame times for the game: real time between frames, clamped so that a
// stall (a dragged window, a slow disk) never jumps the game ahead by more
// than a tenth of a second.
class FrameClock {
public:
    static constexpr double kMaxStep = 0.1;
    // Seconds since the previous call (0 on the first).
    double Tick();
    static double Clamp(double dt) { return dt < 0 ? 0 : dt > kMaxStep ? kMaxStep : dt; }

private:
    Uint64 last_ = 0;
};

} // namespace zb::sdl
