/*
 * Turns SDL events into the game's key and pointer events, passing them to the caller's feed
 * before Handle returns. Keyboard keys and controller buttons go through fixed lookups, while
 * mouse and finger positions go through the caller's PointerMap, which may yield nothing to feed.
 * The left stick becomes at most one held arrow per axis, remembered with its pad in pads_, so key
 * events go out only when that arrow changes. A pad must have been added before its stick has any
 * effect.
 */
#include "platform/backends/sdl/sdl_input.h"

#include <algorithm>

namespace zb::sdl {

namespace {

// A stick counts as an arrow past half-way, and lets it go below a quarter,
// so that a thumb resting near the threshold does not chatter.
constexpr int kStickOn = 16384;
constexpr int kStickOff = 8192;

void Key(const SdlInput::Feed& feed, bool down, zb::Key k) {
    feed({down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, 0, 0, k});
}

} // namespace

std::optional<zb::Key> GameKey(const SDL_Keysym& key) {
    // Android's Back button arrives as AC_BACK; it is matched by scancode, the other keys by their
    // symbol.
    if (key.sym == SDLK_ESCAPE || key.scancode == SDL_SCANCODE_AC_BACK) return zb::Key::Escape;
    switch (key.sym) {
    case SDLK_BACKSPACE:
        return zb::Key::Backspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return zb::Key::Enter;
    case SDLK_SPACE:
        return zb::Key::Space;
    case SDLK_LEFT:
        return zb::Key::Left;
    case SDLK_RIGHT:
        return zb::Key::Right;
    case SDLK_UP:
        return zb::Key::Up;
    case SDLK_DOWN:
        return zb::Key::Down;
    default:
        return std::nullopt;
    }
}

std::optional<zb::Key> PadKey(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return zb::Key::Enter;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        return zb::Key::Escape;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return zb::Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return zb::Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return zb::Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return zb::Key::Down;
    default:
        return std::nullopt;
    }
}

SdlInput::~SdlInput() {
    // Each entry holds one open of its controller, given back here.
    for (Pad& p : pads_)
        SDL_GameControllerClose(p.controller);
}

void SdlInput::Stick(SDL_JoystickID pad, bool vertical, Sint16 value, const Feed& feed) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [pad](const Pad& p) { return p.id == pad; });
    if (it == pads_.end()) return;
    int& held = vertical ? it->stickY : it->stickX;
    const int v = value;
    int now = held;
    // Between the thresholds no branch matches and the held arrow stays: 20000 presses Right,
    // 10000 keeps it, 8000 releases it.
    if (v >= kStickOn)
        now = 1;
    else if (v <= -kStickOn)
        now = -1;
    else if (v > -kStickOff && v < kStickOff)
        now = 0;
    if (now == held) return;
    const zb::Key minus = vertical ? zb::Key::Up : zb::Key::Left;
    const zb::Key plus = vertical ? zb::Key::Down : zb::Key::Right;
    // The old arrow goes up before the new one goes down: a jump from 20000 to -20000 feeds Right
    // up, then Left down, so opposite arrows are not held together.
    if (held != 0) Key(feed, false, held < 0 ? minus : plus);
    if (now != 0) Key(feed, true, now < 0 ? minus : plus);
    held = now;
}

void SdlInput::Cancel(PointerMap& map, const Feed& feed) {
    // Later motion or lifting of the old finger no longer reaches the map, and the next finger
    // down becomes the pointer.
    fingerDown_ = false;
    fingers_ = 0;
    if (auto e = map.Cancel()) feed(*e);
}

bool SdlInput::Handle(const SDL_Event& e, PointerMap& map, int ww, int wh, const Feed& feed) {
    auto send = [&](std::optional<InputEvent> ev) {
        if (ev) feed(*ev);
    };
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // A held key feeds a single KeyDown; its repeats still count as handled.
        if (e.key.repeat) return true;
        if (auto k = GameKey(e.key.keysym)) Key(feed, e.type == SDL_KEYDOWN, *k);
        return true;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches; without this check one touch would press
        // twice.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            send(map.Down(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            send(map.Up(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            send(map.Move(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return true;
    case SDL_FINGERDOWN:
        // Only a finger that finds the glass empty becomes the pointer.
        if (fingers_++ == 0) {
            fingerDown_ = true;
            finger_ = e.tfinger.fingerId;
            send(map.Down(e.tfinger.x * static_cast<float>(ww),
                          e.tfinger.y * static_cast<float>(wh)));
        }
        return true;
    case SDL_FINGERMOTION:
        if (fingerDown_ && e.tfinger.fingerId == finger_)
            send(map.Move(e.tfinger.x * static_cast<float>(ww),
                          e.tfinger.y * static_cast<float>(wh)));
        return true;
    case SDL_FINGERUP:
        // After Cancel a finger may still lift with the count at 0; going to -1 would make the
        // next finger down be ignored.
        if (fingers_ > 0) --fingers_;
        if (fingerDown_ && e.tfinger.fingerId == finger_) {
            fingerDown_ = false;
            send(
                map.Up(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh)));
        }
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, but on removal it is an instance id, so the id is read
        // from the opened joystick.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            const bool known =
                std::any_of(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
            if (known)
                SDL_GameControllerClose(c); // opened twice: SDL counts the opens
            else
                pads_.push_back({c, id});
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = std::find_if(pads_.begin(), pads_.end(),
                               [&](const Pad& p) { return p.id == e.cdevice.which; });
        // Both axes are centred before the erase, since Stick finds the pad by its id and
        // afterwards would feed no release.
        if (it != pads_.end()) {
            // An arrow the stick held comes up with the pad.
            Stick(it->id, false, 0, feed);
            Stick(it->id, true, 0, feed);
            SDL_GameControllerClose(it->controller);
            pads_.erase(it);
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (auto k = PadKey(e.cbutton.button)) Key(feed, e.type == SDL_CONTROLLERBUTTONDOWN, *k);
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            Stick(e.caxis.which, e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY, e.caxis.value, feed);
        return true;
    default:
        // Window events end up here, so on lost focus the caller has to call Cancel itself.
        return false;
    }
}

} // namespace zb::sdl
