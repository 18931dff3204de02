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

// The keys the game reads. Escape is the back key; Backspace is one too (a
// browser keeps Escape for leaving fullscreen), and so are a pad's B and
// Back buttons, which the back ends report as Escape. Enter and Space
// activate what has the focus, the arrows move it (a pad's A, d-pad and
// stick are reported as these keys).
enum class Key { Backspace = 8, Enter = 13, Escape = 27, Space = 32, Left, Right, Up, Down };
constexpr int kKeyCount = 8;
// The key's place in the tables below, -1 for none.
int KeyIndex(Key k);
// The name scripts use ("escape", "left", ...), and back; false for a name
// the game does not know.
const char* KeyName(Key k);
bool KeyFromName(const char* name, Key& out);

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

    // Escape stands for the back key: asked for Escape, these answer for
    // Backspace too.
    bool GetKey(Key k) const { return !blocked_ && rawKey(k); }
    bool GetKeyDown(Key k) const { return !blocked_ && rawKeyDown(k); }
    bool rawKey(Key k) const;
    bool rawKeyDown(Key k) const;

    // Only one pointer is ever tracked; the switch is kept for the game.
    bool multiTouchEnabled = true;

private:
    std::deque<InputEvent> queue_;
    Vec2 pointer_{};
    bool held_ = false, down_ = false, up_ = false;
    bool keyHeld_[kKeyCount] = {};
    bool keyDown_[kKeyCount] = {};
    bool blocked_ = false;
};

} // namespace zb
