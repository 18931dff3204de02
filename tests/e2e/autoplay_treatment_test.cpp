// The game plays itself: for every patient and several seeds, a whole
// treatment from the menu back to the selection, with every milestone of the
// treatment reported in order and not one error line.
#include "support/run_game.h"

#include <gtest/gtest.h>

namespace {

// Plays one treatment per case in a headless run of the game and judges it by the trace the run
// leaves behind. A case picks the patient and the seed; the test starts the run, stops if its exit
// status is not 0, then reads the trace once to gather milestones, error lines, the last scene and
// the length of the treatment. The checks follow the reading because they concern the run as a
// whole.
struct Case {
    int animal;
    const char* name;
    int seed;
};

// Readable test names in listings instead of the bytes of the case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << " seed " << c.seed;
}

class AutoplayTreatment : public ::testing::TestWithParam<Case> {};

TEST_P(AutoplayTreatment, CompletesAWholeTreatment) {
    const Case c = GetParam();
    zbtest::TempDir dir("autoplay_" + std::to_string(c.animal) + "_" + std::to_string(c.seed));
    std::string trace = dir / "trace.jsonl";
    ASSERT_EQ(zbtest::RunGame({"--headless", "--autoplay", "--animal", std::to_string(c.animal),
                               "--seed", std::to_string(c.seed), "--trace", trace, "--data-dir",
                               dir / "data", "--max-seconds", "600"},
                              dir / "log.txt"),
              0)
        << zbtest::ReadFile(dir / "log.txt");

    std::vector<std::string> milestones, errors;
    int lastScene = -1;
    double treatmentSeconds = 0, treatmentStart = 0;
    for (const auto& line : zbtest::ReadJsonLines(trace)) {
        const std::string kind = line["kind"];
        if (kind == "log" && line["level"] == "error") errors.push_back(line["text"]);
        if (kind == "scene") {
            lastScene = line["index"];
            if (lastScene == 3) treatmentStart = line["t"];
        }
        if (kind == "analytics" && line["event"] == "GamePlay") {
            milestones.push_back(line["params"]["GamePlayStartWithLevel"]);
            // Each milestone overwrites the length, so it ends as the time from the latest load of
            // scene 3 to the last milestone.
            treatmentSeconds = line["t"].get<double>() - treatmentStart;
        }
    }
    const std::string n = c.name;
    // Comparing whole lists catches a missing, repeated or misplaced milestone. The two puzzles
    // appear as two Started and Ended pairs, and the double space belongs to the text.
    EXPECT_EQ(milestones,
              (std::vector<std::string>{
                  "Game Play Started " + n, "Puzzle  Started " + n, "Puzzle  Ended " + n,
                  "Puzzle  Started " + n, "Puzzle  Ended " + n, "Mouth Interior Started " + n,
                  "Mouth Interior Completed " + n, "Game Play Completed " + n}));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(lastScene, 2) << "back at the animal selection";
    EXPECT_LT(treatmentSeconds, 300) << "a treatment takes a few minutes of game time at most";
}

INSTANTIATE_TEST_SUITE_P(EveryPatient, AutoplayTreatment,
                         ::testing::Values(Case{0, "panda", 1}, Case{1, "tiger", 1},
                                           Case{2, "hippo", 1}, Case{3, "bunny", 1},
                                           Case{0, "panda", 7}, Case{2, "hippo", 23},
                                           Case{3, "bunny", 99}),
                         [](const auto& info) {
                             // Gives names such as panda_seed7. GoogleTest needs them unique, so
                             // no two cases may share both name and seed.
                             return std::string(info.param.name) + "_seed" +
                                    std::to_string(info.param.seed);
                         });

} // namespace
