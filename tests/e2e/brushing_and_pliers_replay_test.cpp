// A child's first minutes of a treatment, replayed through the real game:
// growth, brushing (with one tube let go too early) and both teeth pulled,
// until the tray of replacement teeth has slid in.
#include "support/run_game.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(BrushingAndPliersReplay, BrushingAndPullingTeethSoundInOrderUntilTheTrayIsIn) {
    zbtest::TempDir dir("brushing_and_pliers_replay");
    const std::string trace = dir / "trace.jsonl";
    ASSERT_EQ(zbtest::RunGame({"--headless", "--scene", "3", "--replay",
                               std::string(ZB_TEST_DATA_DIR) + "/brushing_and_pliers_replay.jsonl",
                               "--trace", trace, "--data-dir", dir / "data", "--max-seconds", "47",
                               "--snapshot-at", "2800"},
                              dir / "log.txt"),
              0)
        << zbtest::ReadFile(dir / "log.txt");

    std::vector<std::string> started, analytics;
    int brushStops = 0;
    double trayTeethRight = 0;
    int trayTeeth = 0;
    for (const auto& line : zbtest::ReadJsonLines(trace)) {
        const std::string kind = line["kind"];
        if (kind == "sound" && line["op"] == "start" && line["name"] != "Menu Music")
            started.push_back(line["name"]);
        if (kind == "sound" && line["op"] == "stop" && line["name"] == "Tooth Brush Sound")
            ++brushStops;
        if (kind == "analytics") analytics.push_back(line["params"]["GamePlayStartWithLevel"]);
        if (kind == "object" && line["path"].get<std::string>().rfind("Tray/trayColl/", 0) == 0 &&
            line["rect"].is_array()) {
            ++trayTeeth;
            trayTeethRight = std::max(trayTeethRight, line["rect"][2].get<double>());
        }
    }
    const std::vector<std::string> expected = {
        "Animal Grown",  "Click",         "Hold Releasing",
        "Task Complete", "Task Complete", "Tooth Brush Sound",
        "Task Complete", "Click",         "Plier",
        "Plier",         "Plier",         "Plier",
        "Plier",         "Task Complete"};
    EXPECT_EQ(started, expected);
    EXPECT_EQ(std::count(started.begin(), started.end(), "Task Complete"), 4);
    EXPECT_EQ(brushStops, 1);
    EXPECT_EQ(analytics, std::vector<std::string>{"Game Play Started panda"});
    // The tray's teeth are in the left part of the view.
    EXPECT_GT(trayTeeth, 0);
    EXPECT_LT(trayTeethRight, 1360.0 / 3);
}

} // namespace
