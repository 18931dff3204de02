// The game's window resized 200 times at random (and to the extremes, 1x1
// and 10x700) under a virtual display: the game plays on and quits cleanly,
// its sprite cache keeps each sprite at a few sizes only, no entry is larger
// than the largest sprite the game draws, and the folder stays under its cap.
#ifdef ZB_HAVE_SDL
#include "platform/backends/sdl/pixel_cache.h"
#include "support/run_game.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>

namespace {

TEST(WindowResizeSoak, TheSpriteCacheStaysBounded) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1"))
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/install-deps installs them)";
    zbtest::TempDir dir("resize_soak");
    std::mt19937 rng(2828);
    std::string sizes = "1x1 10x700 700x10";
    for (int i = 0; i < 200; ++i)
        sizes += " " + std::to_string(1 + rng() % 1920) + "x" + std::to_string(1 + rng() % 1080);
    {
        std::ofstream script(dir / "soak.sh");
        script << "'" ZB_GAME_BINARY "' --size 680x384 --max-seconds 600 --data-dir '"
               << dir / "data"
               << "' >'" << dir / "log.txt"
               << "' 2>&1 &\n"
               << "game=$!\n"
               << zbtest::kFindGameWindow << "for s in " << sizes << "; do\n"
               << "  xdotool windowsize \"$win\" \"${s%x*}\" \"${s#*x}\" 2>/dev/null; sleep 0.1\n"
               << "done\n"
               << "kill -TERM $game; wait $game; echo $? >'" << dir / "status.txt"
               << "'\n";
    }
    const std::string cmd = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1920x1080x24' sh '" +
                            dir / "soak.sh" + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_EQ(zbtest::ReadFile(dir / "status.txt"), "0\n") << zbtest::ReadFile(dir / "log.txt");

    uint64_t total = 0, largest = 0;
    std::map<std::string, int> sizesOf; // of each sprite, by its content
    for (const auto& e : std::filesystem::directory_iterator(dir / "data/cache/sprites")) {
        total += e.file_size();
        largest = std::max<uint64_t>(largest, e.file_size());
        const std::string name = e.path().filename().string();
        ++sizesOf[name.substr(0, name.find('-'))];
    }
    int most = 0;
    for (const auto& [content, n] : sizesOf)
        most = std::max(most, n);
    std::printf("[resize soak] %zu sprites and labels kept in %.1f MiB, at most %d sizes of one, "
                "the largest entry %.1f MiB\n",
                sizesOf.size(), static_cast<double>(total) / (1 << 20), most,
                static_cast<double>(largest) / (1 << 20));
    EXPECT_LE(total, zb::sdl::PixelCache::kMaxBytes);
    EXPECT_LE(largest, zb::sdl::PixelCache::kMaxEntryBytes + 65536);
    // Eight steps per doubling of the window, from 1 pixel high to 1080, and
    // two more doublings for sprites drawn large (a sprite drawn at every
    // size would have one per resize).
    EXPECT_LE(most, 8 * 11 + 16);
    EXPECT_GT(most, 5) << "the window did change size";
}

} // namespace
#endif
