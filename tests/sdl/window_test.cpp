// The window's own keys (fullscreen, back) and the icon it shows.
#include "platform/backends/sdl/sdl_window.h"
#include "platform/backends/sdl/window_icon.h"
#include "support/engine_world.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using zb::sdl::WindowKey;

// Num Lock beside Alt doesn't spoil the shortcut, but Ctrl beside Alt does. Enter without Alt and
// Alt with another key stay None, so they remain free for other uses.
TEST(WindowKeys, FullscreenOnF11AndAltEnterBackOnEscape) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
        WindowKey want;
    };
    const Case cases[] = {
        {SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, WindowKey::ToggleFullscreen},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, WindowKey::ToggleFullscreen},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT | KMOD_NUM, WindowKey::ToggleFullscreen},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_LALT, WindowKey::ToggleFullscreen},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, WindowKey::None},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT | KMOD_LCTRL, WindowKey::None},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, WindowKey::Back},
        {SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, KMOD_NONE, WindowKey::Back},
        {SDLK_a, SDL_SCANCODE_A, KMOD_LALT, WindowKey::None},
    };
    for (const Case& c : cases) {
        // Zeroes the whole struct first, so the field not set below has a known value.
        SDL_Keysym key{};
        key.sym = c.sym;
        key.scancode = c.scancode;
        key.mod = c.mod;
        EXPECT_EQ(zb::sdl::ClassifyKey(key), c.want)
            << SDL_GetKeyName(c.sym) << " with modifiers " << c.mod;
    }
}

// The first window fits the desktop's usable area with its title bar: the
// game's own 1360x768 where there is room, else the largest 16:9 that fits.
TEST(WindowSize, TheFirstWindowFitsTheDesktop) {
    struct Case {
        zb::sdl::WindowSize usable, decorations, want;
    };
    const Case cases[] = {
        {{1920, 1050}, {0, 30}, {1360, 768}},
        {{1366, 748}, {0, 0}, {1329, 748}},   // 1366x768 with a 20 px panel
        {{1366, 748}, {2, 28}, {1280, 720}},  // ... and a title bar
        {{1360, 800}, {0, 32}, {1360, 768}},  // just room
        {{1280, 1024}, {0, 30}, {1280, 720}}, // width decides
        {{300, 200}, {0, 30}, {320, 180}},    // never below the smallest window
    };
    for (const Case& c : cases) {
        const zb::sdl::WindowSize got = zb::sdl::FitWindow(c.usable, c.decorations);
        EXPECT_EQ(got.width, c.want.width) << c.usable.width << "x" << c.usable.height;
        EXPECT_EQ(got.height, c.want.height) << c.usable.width << "x" << c.usable.height;
        if (c.usable.width >= 640) {
            EXPECT_LE(got.width + c.decorations.width, c.usable.width);
            EXPECT_LE(got.height + c.decorations.height, c.usable.height);
        }
    }
}

// Needs a surface with 4 bytes per pixel. The pitch is the row length in bytes, padding included,
// so it is divided by 4 to index whole pixels: with a pitch of 512, (1, 1) is element 512 / 4 + 1
// = 129. SDL_GetRGBA goes by the surface's format, so the channel order doesn't matter.
Uint8 AlphaAt(SDL_Surface* s, int x, int y) {
    Uint32 px = static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(px, s->format, &r, &g, &b, &a);
    return a;
}

TEST(WindowIcon, TheGamesIconIsDrawnAtTheAskedSize) {
    std::string error;
    auto icon = zb::sdl::LoadWindowIcon(zbtest::BuildTreeContent().icon(), 128, error);
    // Stops here on failure, since the checks below dereference the icon.
    ASSERT_TRUE(icon) << error;
    EXPECT_EQ(icon->w, 128);
    EXPECT_EQ(icon->h, 128);
    // A rounded tile: see-through corners, an opaque middle.
    EXPECT_EQ(AlphaAt(icon.get(), 1, 1), 0);
    EXPECT_EQ(AlphaAt(icon.get(), 64, 64), 255);
}

TEST(WindowIcon, AMissingIconIsAnErrorNamingTheFile) {
    std::string error;
    // Failure shows in two ways: an empty result and a message in the caller's string.
    EXPECT_FALSE(zb::sdl::LoadWindowIcon("/nonexistent/zunderbay.svg", 64, error));
    EXPECT_NE(error.find("/nonexistent/zunderbay.svg"), std::string::npos) << error;
}

} // namespace
