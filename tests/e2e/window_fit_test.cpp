// The default window on a small desktop: a 1366x768 screen whose panel takes
// 20 px (the work area the desktop announces through _NET_WORKAREA) gets a
// window that fits inside what is left, still 16:9, rather than 1360x768
// with its bottom under the panel.
#ifdef ZB_HAVE_SDL
#include "support/run_game.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

TEST(WindowFit, TheDefaultWindowFitsASmallDesktopWithAPanel) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 "
                    "&& command -v xprop >/dev/null 2>&1"))
        GTEST_SKIP()
            << "xvfb-run, xdotool or xprop is missing (scripts/install-deps installs them)";
    zbtest::TempDir dir("window_fit");
    {
        std::ofstream script(dir / "fit.sh");
        // -noreset below: the display keeps these once xprop has gone.
        script << "xprop -root -f _NET_CURRENT_DESKTOP 32c -set _NET_CURRENT_DESKTOP 0\n"
               << "xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '0, 0, 1366, 748'\n"
               << "'" ZB_GAME_BINARY "' --max-seconds 30 --data-dir '" << dir / "data"
               << "' >'" << dir / "log.txt"
               << "' 2>&1 &\n"
               << "game=$!\n"
               << zbtest::kFindGameWindow << "sleep 1\n"
               << "xdotool getwindowgeometry \"$win\" >'" << dir / "geometry.txt"
               << "'\n"
               << "kill -TERM $game; wait $game\n";
    }
    const std::string cmd =
        "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1366x768x24 -noreset' sh '" +
        dir / "fit.sh" + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string geometry = zbtest::ReadFile(dir / "geometry.txt");
    int w = 0, h = 0;
    const auto at = geometry.find("Geometry: ");
    ASSERT_NE(at, std::string::npos) << geometry << zbtest::ReadFile(dir / "log.txt");
    ASSERT_EQ(std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &w, &h), 2) << geometry;
    EXPECT_LE(w, 1366) << geometry;
    EXPECT_LE(h, 748) << geometry;
    // As large as the work area lets a 16:9 window be, not some small default.
    EXPECT_GE(h, 700) << geometry;
    EXPECT_NEAR(static_cast<double>(w) / h, 16.0 / 9.0, 0.01) << geometry;
}

} // namespace
#endif
