/*
 * Drains queued raw events, in arrival order, into the state the getters read. An event leaves the
 * queue only once handled, so one that must wait stays in front and holds back everything behind
 * it, keys included.
 */
#include "platform/input/input.h"

namespace zb {

void Input::Sample() {
    down_ = up_ = false;
    escapeDown_ = false;
    bool transitioned = false;
    while (!queue_.empty()) {
        const InputEvent e = queue_.front();
        switch (e.type) {
        case InputEvent::Type::Move:
            pointer_ = {e.x, e.y};
            break;
        case InputEvent::Type::Down:
            if (held_) {
                pointer_ = {e.x, e.y};
                break;
            }
            if (transitioned) return; // next frame
            pointer_ = {e.x, e.y};
            held_ = down_ = transitioned = true;
            break;
        case InputEvent::Type::Up:
            if (!held_) break;
            // With Down and Up queued together, the first call applies Down and returns here; the
            // next applies Up.
            if (transitioned) return;
            pointer_ = {e.x, e.y};
            held_ = false;
            up_ = transitioned = true;
            break;
        case InputEvent::Type::KeyDown:
            // Repeated KeyDown events without a KeyUp count as one press.
            if (!escapeHeld_) escapeDown_ = true;
            escapeHeld_ = true;
            break;
        case InputEvent::Type::KeyUp:
            escapeHeld_ = false;
            break;
        }
        queue_.pop_front();
    }
}

} // namespace zb
