/*
 * Scales window positions to screen pixels and pairs presses with releases: pressed_ is set only
 * by an accepted Down, and Up or Cancel yields an event only while it is set.
 */
#include "platform/backends/sdl/pointer_map.h"

namespace zb::sdl {

namespace {
InputEvent At(InputEvent::Type type, Vec2 p) {
    return {type, p.x, p.y, Key::Escape};
}
} // namespace

bool PointerMap::Takes(Vec2 p) const {
    return fullScreenAd_ || viewport_.Contains(p.x, p.y) ||
           (banner_ && banner_->Contains(p.x, p.y));
}

std::optional<InputEvent> PointerMap::Down(float x, float y) {
    // Stored even when the press is then dropped.
    Vec2 p = last_ = ToScreen(x, y);
    if (pressed_ || !Takes(p)) return std::nullopt;
    pressed_ = true;
    return At(InputEvent::Type::Down, p);
}

// The pointer's position always follows (eyes watch it even over the bars).
std::optional<InputEvent> PointerMap::Move(float x, float y) {
    return At(InputEvent::Type::Move, last_ = ToScreen(x, y));
}

std::optional<InputEvent> PointerMap::Up(float x, float y) {
    // Takes is not asked here, so a press dragged onto the bars still ends.
    if (!pressed_) return std::nullopt;
    pressed_ = false;
    return At(InputEvent::Type::Up, last_ = ToScreen(x, y));
}

std::optional<InputEvent> PointerMap::Cancel() {
    if (!pressed_) return std::nullopt;
    pressed_ = false;
    // last_ is already scaled, so it must not pass through ToScreen again.
    return At(InputEvent::Type::Up, last_);
}

} // namespace zb::sdl
