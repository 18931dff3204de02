// The whole game with keys only, and with one key under switch scanning:
// from the main menu through consent and the selection, a whole treatment of
// every patient, recorded as key events alone; the recording replayed by the
// game binary plays it again, with the analytics of a round the bot played
// with the pointer and the same sounds.
#include "app/autoplay.h"
#include "app/headless.h"
#include "support/key_child.h"
#include "support/run_game.h"
#include "support/test_world.h"

#include <gtest/gtest.h>
#include <set>

namespace {

struct Case {
    int animal;
    const char* name;
    bool oneKey;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << (c.oneKey ? " one key" : " keys");
}

struct Observed {
    std::vector<std::string> analytics; // event and parameters, in order
    std::set<std::string> sounds;       // every sound started
    std::vector<std::string> errors;
    int lastScene = -1;
};

Observed Read(const std::string& trace) {
    Observed o;
    for (const auto& line : zbtest::ReadJsonLines(trace)) {
        const std::string kind = line["kind"];
        if (kind == "analytics")
            o.analytics.push_back(line["event"].dump() + line["params"].dump());
        if (kind == "sound" && line["op"] == "start") o.sounds.insert(line["name"]);
        if (kind == "log" && line["level"] == "error") o.errors.push_back(line["text"]);
        if (kind == "scene") o.lastScene = line["index"];
    }
    return o;
}

class FocusPlayRun : public ::testing::TestWithParam<Case> {};

TEST_P(FocusPlayRun, KeysAlonePlayAWholeTreatmentAsThePointerDoes) {
    const Case c = GetParam();
    zbtest::TempDir dir(std::string("focus_") + c.name + (c.oneKey ? "_scan" : "_keys"));
    app::Options o;
    o.headless = true;
    o.content = zbtest::BuildTreeContent();
    o.dataDir = dir / "data";
    o.recordFile = dir / "record.jsonl";
    o.traceFile = dir / "trace.jsonl";
    o.switchScan = c.oneKey;
    o.maxSeconds = 3000;
    ASSERT_EQ(app::RunHeadless(o,
                               [&c](app::Session& s) {
                                   s.AddDriver(
                                       std::make_unique<zbtest::KeyChild>(c.animal, c.oneKey));
                               }),
              0);
    const Observed keys = Read(o.traceFile);
    EXPECT_EQ(keys.lastScene, 2) << "the run ended back at the selection";
    EXPECT_TRUE(keys.errors.empty()) << keys.errors.front();

    // Keys only: no pointer event was recorded, and one key alone under the
    // scan.
    std::set<std::string> kinds;
    for (const auto& e : zbtest::ReadJsonLines(o.recordFile))
        kinds.insert(e["type"].get<std::string>() + " " + e.value("key", ""));
    if (c.oneKey)
        EXPECT_EQ(kinds, (std::set<std::string>{"key_down space", "key_up space"}));
    else
        for (const std::string& k : kinds)
            EXPECT_EQ(k.rfind("key_", 0), 0u) << k;

    // The recording plays the same game again.
    const std::string again = dir / "again.jsonl";
    std::vector<std::string> args = {"--headless", "--data-dir", dir / "data2",
                                     "--replay",   o.recordFile, "--quit-after-replay",
                                     "30",         "--trace",    again};
    if (c.oneKey) args.push_back("--switch-scan");
    ASSERT_EQ(zbtest::RunGame(args, dir / "again.log"), 0) << zbtest::ReadFile(dir / "again.log");
    const Observed replayed = Read(again);
    EXPECT_EQ(replayed.analytics, keys.analytics);
    EXPECT_EQ(replayed.sounds, keys.sounds);

    // The bot's round with the pointer: the same reports and sounds.
    const std::string bot = dir / "bot.jsonl";
    ASSERT_EQ(zbtest::RunGame({"--headless", "--autoplay", "--animal", std::to_string(c.animal),
                               "--data-dir", dir / "data3", "--trace", bot, "--max-seconds", "900"},
                              dir / "bot.log"),
              0);
    const Observed pointer = Read(bot);
    EXPECT_EQ(keys.analytics, pointer.analytics);
    EXPECT_EQ(keys.sounds, pointer.sounds);
}

INSTANTIATE_TEST_SUITE_P(EveryPatient, FocusPlayRun,
                         ::testing::Values(Case{0, "panda", false}, Case{1, "tiger", false},
                                           Case{2, "hippo", false}, Case{3, "bunny", false},
                                           Case{0, "panda", true}, Case{1, "tiger", true},
                                           Case{2, "hippo", true}, Case{3, "bunny", true}),
                         [](const auto& info) {
                             return std::string(info.param.name) +
                                    (info.param.oneKey ? "_oneKey" : "_keys");
                         });

} // namespace
