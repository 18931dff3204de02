// A whole game played by the bot in a real window, under a virtual display:
// menu, selection, one treatment and back, with not one error line. Unpaced
// and in a half-size window, so that it takes seconds rather than the minute
// and a half of play.
#include "support/run_game.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(WindowRun, AutoplayPlaysAWholeGameInARealWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    zbtest::TempDir dir("window");
    std::string trace = dir / "trace.jsonl";
    std::string cmd =
        "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1360x768x24' '" ZB_GAME_BINARY
        "' --autoplay --unpaced --size 680x384 --data-dir '" +
        dir / "data" + "' --trace '" + trace + "' --max-seconds 400 >'" + dir / "log.txt" +
        "' 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << zbtest::ReadFile(dir / "log.txt");

    bool completed = false;
    std::vector<std::string> errors;
    for (const auto& line : zbtest::ReadJsonLines(trace)) {
        if (line["kind"] == "log" && line["level"] == "error") errors.push_back(line["text"]);
        if (line["kind"] == "analytics" && line["event"] == "GamePlay" &&
            line["params"]["GamePlayStartWithLevel"] == "Game Play Completed panda")
            completed = true;
    }
    EXPECT_TRUE(completed) << "the treatment was finished in the window";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

} // namespace
