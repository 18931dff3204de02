#pragma once
// The one primary pointer, from window positions to the game's screen pixels
// (the drawable's pixels, which differ from window points on high-DPI
// screens). A press outside the viewport, on the bars, is no press, and its
// release is dropped with it; the local ad network's overlays lie above the
// bars too and take presses anywhere they cover.
#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"

#include <optional>

namespace zb::sdl {

class PointerMap {
public:
    void SetGeometry(Vec2 pixelsPerPoint, Rect viewport) {
        scale_ = pixelsPerPoint;
        viewport_ = viewport;
    }
    // Areas above the game that take presses: the full-screen ad covers all.
    void SetOverlays(bool fullScreenAd, std::optional<Rect> banner) {
        fullScreenAd_ = fullScreenAd;
        banner_ = banner;
    }

    // The event for the game, or nullopt when it is dropped.
    std::optional<InputEvent> Down(float x, float y);
    std::optional<InputEvent> Move(float x, float y);
    std::optional<InputEvent> Up(float x, float y);
    // Ends a press whose release the window will never see (focus lost).
    std::optional<InputEvent> Cancel();
    bool pressed() const { return pressed_; }

    Vec2 ToScreen(float x, float y) const { return {x * scale_.x, y * scale_.y}; }

private:
    bool Takes(Vec2 p) const;

    Vec2 scale_{1, 1};
    Rect viewport_;
    bool fullScreenAd_ = false;
    std::optional<Rect> banner_;
    bool pressed_ = false;
    Vec2 last_{};
};

} // namespace zb::sdl
