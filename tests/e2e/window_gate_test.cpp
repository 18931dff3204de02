// Real windows, started as a player starts the game (no --seed, no replay),
// tapped by a stand-in finger: their parental gates ask different first
// questions, so a child cannot learn the answers from one start to the next.
#include "support/run_game.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace {

TEST(WindowGate, StartsWithoutASeedAskDifferentFirstQuestions) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") !=
        0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed (scripts/install-deps installs them)";
    zbtest::TempDir dir("window_gate");
    std::set<int> asked;
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(start);
        const std::string n = std::to_string(start);
        const std::string trace = dir / ("trace" + n + ".jsonl");
        // The privacy notice's OK, then Accept, which asks the gate. The
        // window fills the virtual screen from its top left corner.
        const std::string cmd =
            "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1360x768x24' sh -c \"'" ZB_GAME_BINARY
            "' --data-dir '" +
            dir / ("data" + n) + "' --trace '" + trace +
            "' --size 1360x768 --max-seconds 6 & sleep 3; for i in 1 2 3; do xdotool mousemove 680 "
            "642 click 1; sleep 0.3; done; xdotool mousemove 460 547 click 1; wait\" >'" +
            dir / ("log" + n + ".txt") + "' 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << zbtest::ReadFile(dir / ("log" + n + ".txt"));
        const int answer = zbtest::GateAnswerIn(zbtest::ReadJsonLines(trace));
        ASSERT_GE(answer, 10) << "the gate asked nothing: "
                              << zbtest::ReadFile(dir / ("log" + n + ".txt"));
        asked.insert(answer);
    }
    // Four starts with one answer throughout: about once in 70000.
    EXPECT_GE(asked.size(), 2u);
}

} // namespace
