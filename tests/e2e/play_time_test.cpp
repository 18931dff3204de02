// The daily play-time reminder, from outside: with 15 minutes set, twenty
// minutes of self-play end the treatment in progress and then show the
// break screen; in a replay, a failed gate leaves the break and a passed one
// dismisses it for the day.
#include "menus/play_time_reminder.h"
#include "support/run_game.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

void WritePrefs(const std::string& dir, const nlohmann::json& prefs) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/prefs.json") << prefs.dump();
}

double TimeOfLog(const std::vector<nlohmann::json>& lines, const std::string& text) {
    for (const nlohmann::json& l : lines)
        if (l.value("kind", "") == "log" && l.value("text", "") == text) return l["t"];
    return -1;
}

TEST(PlayTime, FifteenMinutesEndTheTreatmentThenTheBreakShows) {
    zbtest::TempDir dir("play_time_run");
    WritePrefs(dir / "data", {{"AdsPopUp", 1}, {"ConsentSet", 1}, {"PlayTimeReminder", 15}});
    ASSERT_EQ(zbtest::RunGame({"--headless", "--autoplay", "--rounds", "100", "--offline",
                               "--max-seconds", "1200", "--data-dir", dir / "data", "--trace",
                               dir / "trace"}),
              0);
    const auto lines = zbtest::ReadJsonLines(dir / "trace");
    const double shown = TimeOfLog(lines, "Play-time reminder: time for a break");
    ASSERT_GE(shown, 900) << "the break shows once 15 minutes are played";
    int sceneAtFifteen = -1, sceneAtBreak = -1;
    bool finishedBetween = false, startedAfter = false;
    for (const nlohmann::json& l : lines) {
        const double t = l["t"];
        if (l.value("kind", "") == "scene") (t <= 900 ? sceneAtFifteen : sceneAtBreak) = l["index"];
        if (t >= shown && l.value("kind", "") == "scene") startedAfter = true;
        if (l.value("kind", "") != "analytics") continue;
        const std::string what = l["params"].dump();
        if (t > 900 && t < shown && what.find("Game Play Completed") != std::string::npos)
            finishedBetween = true;
        if (t >= shown && what.find("Game Play Started") != std::string::npos) startedAfter = true;
    }
    EXPECT_EQ(sceneAtFifteen, 3) << "a treatment was in progress at 15 minutes";
    EXPECT_TRUE(finishedBetween) << "and it was finished before the break";
    EXPECT_EQ(sceneAtBreak, 2) << "the break covers the animal selection";
    EXPECT_FALSE(startedAfter) << "nothing more is played under the break";
}

TEST(PlayTime, OnlyAPassedGateDismissesTheBreakForTheDay) {
    zbtest::TempDir dir("play_time_gate");
    const nlohmann::json prefs = {{"AdsPopUp", 1},
                                  {"ConsentSet", 1},
                                  {"PlayTimeReminder", 15},
                                  {"PlayTimeDay", PlayTimeReminder::Today()},
                                  {"PlayTimeSeconds", 15 * 60}};
    auto tap = [](std::ofstream& out, int frame, std::pair<float, float> at) {
        out << nlohmann::json{{"frame", frame}, {"type", "down"}, {"x", at.first}, {"y", at.second}}
            << "\n"
            << nlohmann::json{{"frame", frame + 2},
                              {"type", "up"},
                              {"x", at.first},
                              {"y", at.second}}
            << "\n";
    };
    const std::pair<float, float> grownUps{680, 384 + 120};
    // Grown-ups, a wrong answer (no product of the gate's is 11), Grown-ups
    // again, and then the answer a dry run was asked the second time.
    auto script = [&](const std::string& path, int answer) {
        std::ofstream out(path);
        tap(out, 30, grownUps);
        tap(out, 60, zbtest::GateKey('1'));
        tap(out, 80, zbtest::GateKey('1'));
        tap(out, 150, grownUps);
        if (answer > 0) {
            const std::string digits = std::to_string(answer);
            tap(out, 180, zbtest::GateKey(digits[0]));
            tap(out, 200, zbtest::GateKey(digits[1]));
        }
    };
    script(dir / "dry.jsonl", 0);
    WritePrefs(dir / "dry", prefs);
    ASSERT_EQ(zbtest::RunGame({"--headless", "--offline", "--data-dir", dir / "dry", "--replay",
                               dir / "dry.jsonl", "--quit-after-replay", "30", "--trace",
                               dir / "dry.trace"}),
              0);
    std::vector<nlohmann::json> asked;
    for (const nlohmann::json& l : zbtest::ReadJsonLines(dir / "dry.trace"))
        if (l.value("kind", "") == "log" && l.value("text", "").rfind("Parental gate: ", 0) == 0)
            asked.push_back(l);
    ASSERT_EQ(asked.size(), 2u) << "the gate was asked twice";
    const int answer = zbtest::GateAnswerIn({asked[1]});
    ASSERT_GE(answer, 12);

    script(dir / "run.jsonl", answer);
    WritePrefs(dir / "run", prefs);
    ASSERT_EQ(zbtest::RunGame({"--headless", "--offline", "--data-dir", dir / "run", "--replay",
                               dir / "run.jsonl", "--quit-after-replay", "30", "--trace",
                               dir / "run.trace", "--snapshot-at", "20", "--snapshot-at", "120",
                               "--snapshot-at", "225"}),
              0);
    const auto lines = zbtest::ReadJsonLines(dir / "run.trace");
    auto breakShownAt = [&](int frame) {
        for (const nlohmann::json& l : lines)
            if (l.value("kind", "") == "object" && l["frame"] == frame &&
                l.value("path", "") == "PlayBreakCanvas/PlayBreak")
                return l["active"].get<bool>();
        ADD_FAILURE() << "no snapshot at frame " << frame;
        return false;
    };
    EXPECT_TRUE(breakShownAt(20)) << "the break shows at once: today's time is up";
    EXPECT_GE(TimeOfLog(lines, "Parental gate failed"), 0);
    EXPECT_TRUE(breakShownAt(120)) << "a failed gate leaves it";
    EXPECT_GE(TimeOfLog(lines, "Play-time reminder: break dismissed for today"), 0);
    EXPECT_FALSE(breakShownAt(225)) << "a passed gate dismisses it";
    const nlohmann::json kept = nlohmann::json::parse(zbtest::ReadFile(dir / "run/prefs.json"));
    EXPECT_EQ(kept.value("PlayTimeBreakOver", 0), PlayTimeReminder::Today()) << "for the day";
}

} // namespace
