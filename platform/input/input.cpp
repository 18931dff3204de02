/*
 * Turns queued raw events into one frame's pointer and key state, and maps keys to table positions
 * and names. Sample() clears the one-frame edges, then takes events in order until a second press
 * or release turns up, which stays queued with everything behind it. The raw key queries read the
 * flags it leaves, found through the same table index.
 */
#include "platform/input/input.h"

#include <cstring>

namespace zb {

namespace {

// A row's position is also the key's index into keyHeld_ and keyDown_.
constexpr struct {
    Key key;
    const char* name;
} kKeys[kKeyCount] = {{Key::Backspace, "backspace"},
                      {Key::Enter, "enter"},
                      {Key::Escape, "escape"},
                      {Key::Space, "space"},
                      {Key::Left, "left"},
                      {Key::Right, "right"},
                      {Key::Up, "up"},
                      {Key::Down, "down"}};

} // namespace

int KeyIndex(Key k) {
    for (int i = 0; i < kKeyCount; ++i)
        if (kKeys[i].key == k) return i;
    return -1;
}

const char* KeyName(Key k) {
    const int i = KeyIndex(k);
    return i < 0 ? "escape" : kKeys[i].name;
}

bool KeyFromName(const char* name, Key& out) {
    for (const auto& k : kKeys)
        if (std::strcmp(k.name, name) == 0) {
            out = k.key;
            return true;
        }
    return false;
}

bool Input::rawKey(Key k) const {
    const int i = KeyIndex(k);
    if (i < 0) return false;
    return keyHeld_[i] || (k == Key::Escape && keyHeld_[KeyIndex(Key::Backspace)]);
}

bool Input::rawKeyDown(Key k) const {
    const int i = KeyIndex(k);
    if (i < 0) return false;
    return keyDown_[i] || (k == Key::Escape && keyDown_[KeyIndex(Key::Backspace)]);
}

void Input::Sample() {
    down_ = up_ = false;
    for (bool& d : keyDown_)
        d = false;
    bool transitioned = false;
    while (!queue_.empty()) {
        const InputEvent e = queue_.front();
        switch (e.type) {
        case InputEvent::Type::Move:
            pointer_ = {e.x, e.y};
            break;
        case InputEvent::Type::Down:
            // A press while already held only moves the pointer, so no second down edge arises.
            if (held_) {
                pointer_ = {e.x, e.y};
                break;
            }
            // The event stays at the front of the queue: press, release, press queued together
            // take three frames, and key events behind a waiting one wait too.
            if (transitioned) return; // next frame
            pointer_ = {e.x, e.y};
            held_ = down_ = transitioned = true;
            break;
        case InputEvent::Type::Up:
            if (!held_) break;
            if (transitioned) return;
            pointer_ = {e.x, e.y};
            held_ = false;
            up_ = transitioned = true;
            break;
        case InputEvent::Type::KeyDown:
            if (const int i = KeyIndex(e.key); i >= 0) {
                // Repeated key-downs of a held key raise no new edge. A key pressed and released
                // within one call ends with keyDown_ set and keyHeld_ clear.
                if (!keyHeld_[i]) keyDown_[i] = true;
                keyHeld_[i] = true;
            }
            break;
        case InputEvent::Type::KeyUp:
            if (const int i = KeyIndex(e.key); i >= 0) keyHeld_[i] = false;
            break;
        }
        queue_.pop_front();
    }
}

} // namespace zb
