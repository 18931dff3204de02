// The command line: good options parse, bad ones give a clear message.
#include "app/options.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ParsesTheDocumentedOptions) {
    auto r = app::ParseOptions(
        {"--headless", "--seed",  "42",         "--max-seconds", "2.5", "--data-dir",    "/tmp/x",
         "--offline",  "--trace", "t.jsonl",    "--snapshot-at", "3",   "--snapshot-at", "9",
         "--scene",    "3",       "--autoplay", "--rounds",      "4",   "--animal",      "2",
         "--unpaced"});
    ASSERT_EQ(r.error, "");
    const app::Options& o = r.options;
    EXPECT_TRUE(o.headless && o.offline && o.autoplay && o.unpaced);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_DOUBLE_EQ(*o.maxSeconds, 2.5);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.snapshotAt, (std::vector<int>{3, 9}));
    EXPECT_EQ(*o.startScene, 3);
    EXPECT_EQ(o.rounds, 4);
    EXPECT_EQ(*o.animal, 2);

    auto replay = app::ParseOptions({"--replay", "s.jsonl", "--quit-after-replay", "30"});
    ASSERT_EQ(replay.error, "");
    EXPECT_EQ(replay.options.replayFile, "s.jsonl");
    EXPECT_EQ(*replay.options.quitAfterReplay, 30);
}

TEST(CommandLine, FullscreenOrWindowTheLastOneCounts) {
    struct Case {
        std::vector<std::string> args;
        std::optional<bool> fullscreen;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"--fullscreen"}, true},
        {{"--window"}, false},
        {{"--fullscreen", "--window"}, false},
        {{"--window", "--fullscreen"}, true},
    };
    for (const Case& c : cases) {
        auto r = app::ParseOptions(c.args);
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.options.fullscreen, c.fullscreen) << ::testing::PrintToString(c.args);
    }
}

TEST(CommandLine, BadArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seed"}, "--seed needs a value"},
        {{"--seed", "12x"}, "'12x' is not a whole number"},
        {{"--seed", "-1"}, "is not a whole number from 0"},
        {{"--max-seconds", "soon"}, "not a number of seconds"},
        {{"--max-seconds", "-3"}, "not a number of seconds"},
        {{"--scene", "7"}, "from 0 to 3"},
        {{"--rounds", "0"}, "from 1"},
        {{"--screenshot", "a.png"}, "--screenshot needs --frame"},
        {{"--frame", "3"}, "--frame needs --screenshot"},
        {{"--replay", "a", "--autoplay"}, "cannot be combined"},
        {{"--replay", "a", "--record", "a"}, "name the same file"},
        {{"--quit-after-replay", "5"}, "--quit-after-replay needs --replay"},
        {{"--replay", "a", "--quit-after-replay", "-5"}, "from 0"},
    };
    for (const Case& c : cases) {
        auto r = app::ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << c.args[0] << ": got '" << r.error << "'";
    }
}

} // namespace
