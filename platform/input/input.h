#pragma once
// The primary pointer (left mouse button or first touch) and the keys the game
// reads. Back ends and replays push raw events; Sample() (frame step 1) turns
// them into this frame's state. The pointer goes *down* in the frame it is
// pressed, is *held* in every frame it is pressed, and is *released* in the
// frame it comes up (no longer held then). At most one press or release is
// applied per frame, so a quick tap inside one frame still gets its down frame
// and its up frame.
#include "platform/core/math.h"

#include <deque>

namespace zb {

enum class Key { Escape = 27 };

struct InputEvent {
    enum class Type { Down, Move, Up, KeyDown, KeyUp };
    Type type = Type::Move;
    float x = 0, y = 0; // screen pixels, origin top left, y down
    Key key = Key::Escape;
};

class Input {
public:
    void Push(const InputEvent& e) { queue_.push_back(e); }
    void Sample();
    // While blocked (a full-screen ad is shown), the game sees no press, no
    // held pointer and no key; the position still follows.
    void SetBlocked(bool blocked) { blocked_ = blocked; }
    bool blocked() const { return blocked_; }

    Vec2 pointer() const { return pointer_; }
    bool pointerDown() const { return down_ && !blocked_; }
    bool pointerHeld() const { return held_ && !blocked_; }
    bool pointerUp() const { return up_ && !blocked_; }
    // Raw state, for overlays that sit above the game.
    bool rawDown() const { return down_; }
    bool rawHeld() const { return held_; }
    bool rawUp() const { return up_; }

    bool GetKey(Key k) const { return !blocked_ && k == Key::Escape && escapeHeld_; }
    bool GetKeyDown(Key k) const { return !blocked_ && k == Key::Escape && escapeDown_; }
    bool rawKeyDown(Key k) const { return k == Key::Escape && escapeDown_; }

    // Only one pointer is ever tracked; the switch is kept for the game.
    bool multiTouchEnabled = true;

private:
    std::deque<InputEvent> queue_;
    Vec2 pointer_{};
    bool held_ = false, down_ = false, up_ = false;
    bool escapeHeld_ = false, escapeDown_ = false;
    bool blocked_ = false;
};

} // namespace zb
