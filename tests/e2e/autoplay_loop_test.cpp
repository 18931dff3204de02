// Four rounds of the whole loop from a fresh data directory: first start with
// the privacy panel and consent, the menu, the selection of each animal in
// turn, the treatment and back; then a second start on the same data.
#include "support/run_game.h"

#include <gtest/gtest.h>

namespace {

struct Trace {
    std::vector<int> scenes;
    std::vector<std::string> analytics; // "Event/Key/Value"
    std::vector<std::string> errors;
    std::vector<int> loadingPassOfAd; // loading pass numbers that logged "loading..."
    std::vector<std::string> music;   // music starts, in order
};

Trace Read(const std::string& path) {
    Trace t;
    int loadingPasses = 0;
    for (const auto& line : zbtest::ReadJsonLines(path)) {
        const std::string kind = line["kind"];
        if (kind == "scene") {
            t.scenes.push_back(line["index"]);
            if (line["index"] == 1) ++loadingPasses;
        } else if (kind == "log") {
            if (line["level"] == "error") t.errors.push_back(line["text"]);
            if (line["text"] == "loading...") t.loadingPassOfAd.push_back(loadingPasses);
        } else if (kind == "analytics") {
            for (auto it = line["params"].begin(); it != line["params"].end(); ++it)
                t.analytics.push_back(line["event"].get<std::string>() + "/" + it.key() + "/" +
                                      it.value().get<std::string>());
        } else if (kind == "sound" && line["op"] == "start") {
            std::string name = line["name"];
            if (name.find("Music") != std::string::npos) t.music.push_back(name);
        }
    }
    return t;
}

TEST(AutoplayLoop, FourRoundsFromAFreshStartThenASecondStart) {
    zbtest::TempDir dir("loop");
    std::string data = dir / "data";
    ASSERT_EQ(zbtest::RunGame({"--headless", "--autoplay", "--rounds", "4", "--data-dir", data,
                               "--trace", dir / "first.jsonl", "--max-seconds", "1500"},
                              dir / "log.txt"),
              0)
        << zbtest::ReadFile(dir / "log.txt");
    Trace first = Read(dir / "first.jsonl");
    EXPECT_TRUE(first.errors.empty()) << first.errors.front();

    // Scene loads: menu, then loading between every scene, animal by animal.
    std::vector<int> expected = {0, 1, 2};
    for (int round = 0; round < 4; ++round)
        expected.insert(expected.end(), {1, 3, 1, 2});
    EXPECT_EQ(first.scenes, expected);

    // An interstitial is due on every third counted loading pass.
    EXPECT_EQ(first.loadingPassOfAd, (std::vector<int>{3, 6, 9}));

    // Menu music at start, the game track from the first loading screen on.
    ASSERT_GE(first.music.size(), 2u);
    EXPECT_EQ(first.music[0], "Menu Music");
    EXPECT_EQ(first.music[1], "Game Music");

    // The analytics of the loop, in order.
    std::vector<std::string> want = {"MainMenu/EnterInGame/First Time Enter in Game",
                                     "MainMenu/Banner/None",
                                     "MainMenu/PlayButtonClicked/MainMenuPlayButton"};
    const char* cards[] = {"Panda", "Tiger", "Hippo", "Bunny"};
    const char* patients[] = {"panda", "tiger", "hippo", "bunny"};
    for (int round = 0; round < 4; ++round) {
        std::string p = patients[round];
        want.push_back(std::string("AnimalSelection/LevelsSelected/SelectionScene ") +
                       cards[round]);
        for (const char* m : {"Game Play Started ", "Puzzle  Started ", "Puzzle  Ended ",
                              "Puzzle  Started ", "Puzzle  Ended ", "Mouth Interior Started ",
                              "Mouth Interior Completed ", "Game Play Completed "})
            want.push_back(std::string("GamePlay/GamePlayStartWithLevel/") + m + p);
    }
    EXPECT_EQ(first.analytics, want);

    std::string prefs = zbtest::ReadFile(data + "/prefs.json");
    auto stored = nlohmann::json::parse(prefs);
    EXPECT_EQ(stored["AdsPopUp"], 1);
    // The bot is no grown-up: it declines personalised ads.
    EXPECT_EQ(stored["ConsentSet"], 0);

    // A second start: no privacy panel, no first-time event.
    ASSERT_EQ(zbtest::RunGame({"--headless", "--autoplay", "--rounds", "1", "--data-dir", data,
                               "--trace", dir / "second.jsonl", "--max-seconds", "600"},
                              dir / "log2.txt"),
              0);
    Trace second = Read(dir / "second.jsonl");
    EXPECT_TRUE(second.errors.empty()) << second.errors.front();
    ASSERT_FALSE(second.analytics.empty());
    EXPECT_EQ(second.analytics[0], "MainMenu/Banner/None");
}

} // namespace
