// A child's treatment replayed through the real game from the tray of
// replacement teeth to the open-mouth button: both teeth seated (one let go
// short first), three dirt items scraped, both cracks found and both puzzles
// solved (a piece let go short on each), a tap on the open-mouth button too
// early and one once it is live. The first phases come from the brushing and
// pliers replay.
#include "support/run_game.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Frames of the replay (see tests/data/tray_to_open_mouth_replay.jsonl).
constexpr int kTrayStage = 2900;
constexpr int kSnapshot = 5600;

TEST(TrayToOpenMouthReplay, TrayPinScannerAndPuzzlesUntilTheOpenMouthButtonTakesATap) {
    zbtest::TempDir dir("tray_to_open_mouth_replay");
    const std::string trace = dir / "trace.jsonl";
    ASSERT_EQ(zbtest::RunGame({"--headless", "--scene", "3", "--replay",
                               std::string(ZB_TEST_DATA_DIR) + "/tray_to_open_mouth_replay.jsonl",
                               "--trace", trace, "--data-dir", dir / "data", "--max-seconds", "96",
                               "--snapshot-at", std::to_string(kSnapshot)},
                              dir / "log.txt"),
              0)
        << zbtest::ReadFile(dir / "log.txt");

    std::vector<std::string> sounds, reports;
    std::vector<int> germs, tasks, placed, opened, ended;
    int errors = 0;
    bool hintShown = false;
    for (const auto& line : zbtest::ReadJsonLines(trace)) {
        const std::string kind = line["kind"];
        const int frame = line["frame"];
        if (kind == "log" && line["level"] == "error") ++errors;
        if (kind == "object" && line["path"] == "openMouthBtn/indiMouth")
            hintShown = line["active"].get<bool>();
        if (frame < kTrayStage) continue;
        if (kind == "sound" && line["op"] == "start") {
            const std::string name = line["name"];
            sounds.push_back(name);
            if (name == "Germs") germs.push_back(frame);
            if (name == "Task Complete") tasks.push_back(frame);
            if (name == "AnyThing Place") placed.push_back(frame);
        }
        if (kind == "analytics") {
            const std::string text = line["params"]["GamePlayStartWithLevel"];
            reports.push_back(text);
            if (text == "Puzzle  Started panda") opened.push_back(frame);
            if (text == "Puzzle  Ended panda") ended.push_back(frame);
        }
    }
    EXPECT_EQ(errors, 0);

    using S = std::vector<std::string>;
    auto repeat = [](S out, const std::string& s, int n) {
        out.insert(out.end(), static_cast<size_t>(n), s);
        return out;
    };
    S expected = {"AnyThing Place", "Hold Releasing", "AnyThing Place", "Task Complete", "Click"};
    for (int dirt = 0; dirt < 3; ++dirt) {
        expected = repeat(expected, "Germs", 3);
        expected.push_back(dirt < 2 ? "Hold Releasing" : "Task Complete");
    }
    for (int board = 0; board < 2; ++board) {
        expected.push_back("Task Complete"); // the crack is found
        const int slip = board == 0 ? 1 : 3;
        expected = repeat(expected, "AnyThing Place", slip);
        expected.push_back("Hold Releasing");
        expected = repeat(expected, "AnyThing Place", 5 - slip);
        expected.push_back("Task Complete"); // the board is done
    }
    // The tap too early, as the last board closes: the button says "not yet".
    expected.insert(expected.end() - 1, "Not Yet");
    expected.push_back("Click"); // only the tap once the button is live
    EXPECT_EQ(sounds, expected);
    EXPECT_EQ(reports, (S{"Puzzle  Started panda", "Puzzle  Ended panda", "Puzzle  Started panda",
                          "Puzzle  Ended panda", "Mouth Interior Started panda"}));
    EXPECT_TRUE(hintShown) << "the open-mouth hint shows before the last tap";

    // Each scrape's three "Germs" are 0.8 s apart.
    ASSERT_EQ(germs.size(), 9u);
    for (size_t i = 0; i < 9; i += 3) {
        EXPECT_EQ(germs[i + 1] - germs[i], 48);
        EXPECT_EQ(germs[i + 2] - germs[i + 1], 48);
    }
    // A board opens 3 s after its crack is found ("Task Complete" 2 and 4:
    // after the tray and the pin) and closes 1.2 s after its fifth piece.
    ASSERT_EQ(tasks.size(), 6u);
    ASSERT_EQ(placed.size(), 12u);
    ASSERT_EQ(opened.size(), 2u);
    ASSERT_EQ(ended.size(), 2u);
    for (size_t board = 0; board < 2; ++board) {
        EXPECT_NEAR(opened[board] - tasks[2 + 2 * board], 180, 1);
        EXPECT_NEAR(ended[board] - placed[6 + 5 * board], 72, 2);
    }
}

} // namespace
