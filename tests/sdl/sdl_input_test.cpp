// The keys and pad buttons the game reads, and a pad's stick as arrows, with
// SDL's virtual joystick standing in for a real one.
#include "platform/backends/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using zb::Key;

// Checks how raw keyboard and controller input turns into the game's keys. The first test feeds
// tables of keys and buttons straight to GameKey and PadKey. The second sets axis values on a
// virtual pad, lets SDL turn them into events, passes those to one SdlInput and records what comes
// out as strings such as "+right" for a press and "-right" for a release. That SdlInput lives
// through the whole test, so each step starts from the arrow the step before left held.
TEST(SdlKeys, KeysAndPadButtonsBecomeTheGamesKeys) {
    struct KeyCase {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        // An empty value means the game has no use for the key, as with A and Tab.
        std::optional<Key> want;
    };
    for (const KeyCase& c : {KeyCase{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, Key::Escape},
                             KeyCase{SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, Key::Escape},
                             KeyCase{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, Key::Backspace},
                             KeyCase{SDLK_RETURN, SDL_SCANCODE_RETURN, Key::Enter},
                             KeyCase{SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::Enter},
                             KeyCase{SDLK_SPACE, SDL_SCANCODE_SPACE, Key::Space},
                             KeyCase{SDLK_LEFT, SDL_SCANCODE_LEFT, Key::Left},
                             KeyCase{SDLK_DOWN, SDL_SCANCODE_DOWN, Key::Down},
                             KeyCase{SDLK_a, SDL_SCANCODE_A, std::nullopt},
                             KeyCase{SDLK_TAB, SDL_SCANCODE_TAB, std::nullopt}}) {
        SDL_Keysym k{};
        k.sym = c.sym;
        k.scancode = c.scancode;
        EXPECT_EQ(zb::sdl::GameKey(k), c.want) << SDL_GetKeyName(c.sym);
    }
    struct PadCase {
        SDL_GameControllerButton button;
        std::optional<Key> want;
    };
    for (const PadCase& c : {PadCase{SDL_CONTROLLER_BUTTON_A, Key::Enter},
                             PadCase{SDL_CONTROLLER_BUTTON_B, Key::Escape},
                             PadCase{SDL_CONTROLLER_BUTTON_BACK, Key::Escape},
                             PadCase{SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
                             PadCase{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
                             PadCase{SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
                             PadCase{SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
                             PadCase{SDL_CONTROLLER_BUTTON_Y, std::nullopt}})
        EXPECT_EQ(zb::sdl::PadKey(c.button), c.want) << c.button;
}

// Past half-way the stick holds an arrow, below a quarter it lets go: a
// thumb resting near the line does not chatter.
TEST(SdlPad, TheLeftStickIsAnArrowWithSomeSlack) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    // The result is a device index, negative on failure; opening and detaching the pad both need
    // it.
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_TRUE(pad);
    {
        // The inner block ends the input's life before SDL_QuitSubSystem runs, so it is never
        // destroyed after the subsystem has gone.
        zb::sdl::SdlInput input;
        zb::sdl::PointerMap map;
        std::vector<std::string> seen;
        auto poll = [&] {
            SDL_JoystickUpdate();
            SDL_Event e;
            // Empties the queue, so that the next step sees only the events it caused itself.
            while (SDL_PollEvent(&e))
                input.Handle(e, map, 1360, 768, [&seen](const zb::InputEvent& ev) {
                    seen.push_back(
                        std::string(ev.type == zb::InputEvent::Type::KeyDown ? "+" : "-") +
                        zb::KeyName(ev.key));
                });
        };
        // Delivers the event that announces the pad. The input has to know the controller before
        // the axis steps can mean anything.
        poll();
        ASSERT_EQ(input.controllers(), 1);
        struct Step {
            SDL_GameControllerAxis axis;
            Sint16 value;
            std::vector<std::string> want;
        };
        // The order matters. Of a full throw of about 32767, half is 16384 and a quarter 8192:
        // 20000 presses right, 12000 lies between the two and changes nothing, 5000 releases. The
        // jump from -30000 to 30000 must release left before it presses right. The last two steps
        // leave down held, and the right stick adds nothing.
        const Step steps[] = {
            {SDL_CONTROLLER_AXIS_LEFTX, 20000, {"+right"}},
            {SDL_CONTROLLER_AXIS_LEFTX, 12000, {}},
            {SDL_CONTROLLER_AXIS_LEFTX, 5000, {"-right"}},
            {SDL_CONTROLLER_AXIS_LEFTX, -30000, {"+left"}},
            {SDL_CONTROLLER_AXIS_LEFTX, 30000, {"-left", "+right"}},
            {SDL_CONTROLLER_AXIS_LEFTX, 0, {"-right"}},
            {SDL_CONTROLLER_AXIS_LEFTY, 30000, {"+down"}},
            {SDL_CONTROLLER_AXIS_RIGHTX, 30000, {}},
        };
        for (const Step& s : steps) {
            seen.clear();
            SDL_JoystickSetVirtualAxis(pad, s.axis, s.value);
            poll();
            EXPECT_EQ(seen, s.want) << "axis " << s.axis << " at " << s.value;
        }
        // Unplugged with the stick held down: the arrow comes up.
        seen.clear();
        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(index);
        poll();
        // Down was still held from the left stick's last step, so unplugging must send exactly one
        // release, or the game would see the arrow stuck.
        EXPECT_EQ(seen, (std::vector<std::string>{"-down"}));
        EXPECT_EQ(input.controllers(), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
