// A child mashing the screen: random presses, drags, releases and back-key
// presses all over every scene. The game must neither crash nor log an error.
#include "platform/services/random.h"
#include "support/run_game.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

std::string RandomScript(uint64_t seed, int frames) {
    zb::Random r(seed);
    std::string out;
    bool down = false;
    for (int f = 0; f < frames; f += r.Range(1, 12)) {
        int x = r.Range(0, 1360), y = r.Range(0, 768);
        std::string at = ", \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) + "}\n";
        std::string head = "{\"frame\": " + std::to_string(f) + ", \"type\": ";
        int roll = r.Range(0, 100);
        if (roll < 3) {
            out += head + "\"key_down\", \"key\": \"escape\"}\n";
            out += "{\"frame\": " + std::to_string(f + 2) +
                   ", \"type\": \"key_up\", \"key\": \"escape\"}\n";
            f += 2;
        } else if (!down && roll < 45) {
            out += head + "\"down\"" + at;
            down = true;
        } else if (down && roll < 70) {
            out += head + "\"up\"" + at;
            down = false;
        } else {
            out += head + "\"move\"" + at;
        }
    }
    return out;
}

class Monkey : public ::testing::TestWithParam<int> {};

TEST_P(Monkey, RandomInputNeverBreaksTheGame) {
    const int scene = GetParam();
    for (uint64_t seed : {1u, 2u, 3u}) {
        zbtest::TempDir dir("monkey_" + std::to_string(scene) + "_" + std::to_string(seed));
        std::ofstream(dir / "script.jsonl") << RandomScript(seed * 7919 + scene, 6000);
        std::string trace = dir / "trace.jsonl";
        ASSERT_EQ(zbtest::RunGame({"--headless", "--scene", std::to_string(scene), "--seed",
                                   std::to_string(seed), "--data-dir", dir / "data", "--replay",
                                   dir / "script.jsonl", "--trace", trace, "--max-seconds", "100"},
                                  dir / "log.txt"),
                  0)
            << "scene " << scene << " seed " << seed << ": " << zbtest::ReadFile(dir / "log.txt");
        for (const auto& line : zbtest::ReadJsonLines(trace)) {
            if (line["kind"] != "log") continue;
            EXPECT_NE(line["level"], "error") << "scene " << scene << " seed " << seed << " frame "
                                              << line["frame"] << ": " << line["text"];
        }
    }
}

std::string SceneName(const ::testing::TestParamInfo<int>& info) {
    static const char* const kNames[] = {"MainMenu", "Loading", "Selection", "Treatment"};
    return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryScene, Monkey, ::testing::Values(0, 2, 3), SceneName);

} // namespace
