// A self-played run that cannot finish (here the pin's button lost its
// binding, so the pin phase never starts) is stopped by its watchdog, says
// so and fails, also headless and with no time limit given.
#include "support/helpers.h"
#include "support/run_game.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(StalledAutoplay, AHeadlessSelfPlayedRunThatStallsFailsWithStatusOne) {
    zbtest::TempDir dir("stalled_autoplay");
    const fs::path content = dir.path / "content";
    fs::copy(ZB_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path tools = content / "scenes/treatment/stage1_tools.json";
    std::string text = zbtest::ReadFile(tools.string());
    const std::string binding =
        R"(,
        {"type": "MyButton", "targetObject": "#pandaManager", "methodName": "PinPressed"})";
    const size_t at = text.find(binding);
    ASSERT_NE(at, std::string::npos) << "the pin button's binding moved";
    text.erase(at, binding.size());
    std::ofstream(tools) << text;

    const std::string cmd =
        "ZB_CONTENT_DIR='" + content.string() + "' ZB_SOUNDS_DIR='" +
        ZB_SOUNDS_DIR "' '" ZB_GAME_BINARY "' --headless --autoplay --data-dir '" + dir / "data" +
        "' >'" + dir / "out.txt" + "' 2>'" + dir / "err.txt" + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_NE(zbtest::ReadFile(dir / "err.txt")
                  .find("1800 s of game time without ending: it has "
                        "stalled"),
              std::string::npos)
        << zbtest::ReadFile(dir / "err.txt");
}

} // namespace
