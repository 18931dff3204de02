// The command line: good options parse, bad ones give a clear message.
#include "app/options.h"
#include "support/run_game.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Fourteen options go on one command line, so an option that took one argument too many or too few
// would upset the ones after it. Each value is then read back from its own field.
TEST(CommandLine, ParsesTheDocumentedOptions) {
    auto r = app::ParseOptions(
        {"--headless", "--seed",  "42",         "--max-seconds", "2.5", "--data-dir",    "/tmp/x",
         "--offline",  "--trace", "t.jsonl",    "--snapshot-at", "3",   "--snapshot-at", "9",
         "--scene",    "3",       "--autoplay", "--rounds",      "4",   "--animal",      "2",
         "--unpaced"});
    // A refused command line ends the test here, because maxSeconds, startScene and animal are
    // dereferenced below and a failed parse need not have filled them.
    ASSERT_EQ(r.error, "");
    const app::Options& o = r.options;
    EXPECT_TRUE(o.headless && o.offline && o.autoplay && o.unpaced);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_DOUBLE_EQ(*o.maxSeconds, 2.5);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    // --snapshot-at may be given again: its values collect in the order given, so 3 and then 9
    // makes {3, 9}, and the second does not replace the first.
    EXPECT_EQ(o.snapshotAt, (std::vector<int>{3, 9}));
    EXPECT_EQ(*o.startScene, 3);
    EXPECT_EQ(o.rounds, 4);
    EXPECT_EQ(*o.animal, 2);

    // These two options need a command line of their own: --replay cannot be combined with the
    // --autoplay above, and --quit-after-replay is refused without --replay.
    auto replay = app::ParseOptions({"--replay", "s.jsonl", "--quit-after-replay", "30"});
    ASSERT_EQ(replay.error, "");
    EXPECT_EQ(replay.options.replayFile, "s.jsonl");
    EXPECT_EQ(*replay.options.quitAfterReplay, 30);
}

TEST(CommandLine, FullscreenOrWindowTheLastOneCounts) {
    struct Case {
        std::vector<std::string> args;
        // Empty when neither option was given, which is a different answer from false, the
        // explicit request for a window.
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
        // The arguments are printed whole, since the first case has none and c.args[0] would read
        // past the end of an empty vector.
        EXPECT_EQ(r.options.fullscreen, c.fullscreen) << ::testing::PrintToString(c.args);
    }
}

TEST(CommandLine, BadArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        // A part of the expected message, searched for anywhere in the error, so the wording
        // around it is free to change.
        const char* mentions;
    };
    // Each row breaks one rule. Options that depend on each other are tried from both sides:
    // --screenshot without --frame, and --frame without --screenshot. Ranges are tried just
    // outside or beyond their ends: --rounds 0 where 1 is the least, --scene 7 where 3 is the
    // greatest.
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
        {{"--data-dir", ""}, "--data-dir needs a value, got an empty one"},
        {{"--replay", ""}, "--replay needs a value, got an empty one"},
        {{"--ads", "fill=2"}, "--ads: fill expects a number from 0 to 1"},
        {{"--quit-after-replay", "5"}, "--quit-after-replay needs --replay"},
        {{"--replay", "a", "--quit-after-replay", "-5"}, "from 0"},
    };
    for (const Case& c : cases) {
        auto r = app::ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << c.args[0] << ": got '" << r.error << "'";
        // The error for a bad --ads setting must carry the option's name once. The row with fill=2
        // is the one that could show it doubled, as "--ads: --ads: fill ...".
        EXPECT_EQ(r.error.find("--ads: --ads"), std::string::npos) << r.error;
    }
}

// Numbers are plain decimal digits, as the help documents them: strtoll and
// strtod alone would take a leading space, a sign, hexadecimal or "inf". A
// value that is itself an option is a value left out, refused with status 2.
TEST(CommandLine, NumbersAreStrictAndAnOptionIsNoValue) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // Besides numbers, the rows fix how arguments are split. In "--seed=" followed by "1", the
    // value is the empty text after the sign, and the 1 is not taken in its place. An unknown
    // "--bogus=1" is named without its value. After "--", even --headless is a stray argument, and
    // a closing "--" does not skip the check for options that exclude each other.
    const Case cases[] = {
        {{"--rounds", " 3"}, "--rounds: ' 3' is not a whole number"},
        {{"--seed", " 7"}, "--seed: ' 7' is not a whole number"},
        {{"--seed", "+7"}, "is not a whole number"},
        {{"--seed", "0x10"}, "is not a whole number"},
        {{"--replay", "a", "--quit-after-replay", " 5"}, "is not a whole number"},
        {{"--snapshot-at", " 1"}, "is not a whole number"},
        {{"--screenshot", "a.png", "--frame", " 2"}, "is not a whole number"},
        {{"--size", " 800x600"}, "is not WIDTHxHEIGHT"},
        {{"--size", "800x 600"}, "is not WIDTHxHEIGHT"},
        {{"--max-seconds", "0x10"}, "--max-seconds: '0x10' is not a number of seconds"},
        {{"--max-seconds", " 1"}, "not a number of seconds"},
        {{"--max-seconds", "1e3"}, "not a number of seconds"},
        {{"--max-seconds", "inf"}, "not a number of seconds"},
        {{"--max-seconds", "."}, "not a number of seconds"},
        {{"--record", "--headless"}, "--record needs a value, got the option '--headless'"},
        {{"--trace", "-h"}, "--trace needs a value, got the option '-h'"},
        {{"--replay", "--"}, "--replay needs a value, got the option '--'"},
        {{"--seed=", "1"}, "--seed needs a value, got an empty one"},
        {{"--headless=yes"}, "--headless takes no value, got '--headless=yes'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"--", "--headless"}, "unexpected argument '--headless'"},
        {{"--replay", "a", "--autoplay", "--"}, "cannot be combined"},
        {{"stray"}, "unexpected argument 'stray'"},
    };
    for (const Case& c : cases) {
        auto r = app::ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << ::testing::PrintToString(c.args) << ": got '" << r.error << "'";
    }
    // The same refusal seen from outside, by running the game: status 2 and the message in its
    // output.
    zbtest::TempDir dir("options_strict");
    EXPECT_EQ(zbtest::RunGame({"--headless", "--data-dir", dir / "data", "--record", "--headless"},
                              dir / "out.txt"),
              2);
    EXPECT_NE(zbtest::ReadFile(dir / "out.txt").find("got the option '--headless'"),
              std::string::npos);
    // Had --record accepted the next argument as its file name, a file called "--headless" would
    // appear in the working directory.
    EXPECT_FALSE(std::filesystem::exists("--headless"));
}

// GNU forms: "--name=value" is "--name value", and "--" ends the options.
TEST(CommandLine, TakesValuesAfterAnEqualsSignAndEndsAtDoubleDash) {
    // Only the first equals sign splits an argument, so "--ads=message=a=b" gives --ads the value
    // "message=a=b". A value joined this way may also start with dashes, which is refused when it
    // stands as a separate argument. The closing "--" with nothing after it is accepted.
    auto r = app::ParseOptions({"--seed=5", "--max-seconds=.5", "--record=--odd name.jsonl",
                                "--ads=message=a=b", "--size=800x600", "--headless", "--"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.seed, 5u);
    EXPECT_DOUBLE_EQ(*r.options.maxSeconds, 0.5);
    EXPECT_EQ(r.options.recordFile, "--odd name.jsonl");
    EXPECT_EQ(r.options.adsSettings, "message=a=b");
    EXPECT_EQ(r.options.width, 800);
    EXPECT_TRUE(r.options.headless);
    // A digit on either side of the point is enough: ".5" above and "2." here both parse, while
    // "." alone is refused.
    EXPECT_EQ(app::ParseOptions({"--max-seconds", "2."}).error, "");
}

// Files are compared as files, not as strings: a record or trace named with
// another spelling of the replay's path would overwrite the script while it
// is read. Folders where a file belongs are refused. The game says so and
// exits with status 2, touching nothing.
TEST(CommandLine, FilesAreComparedByIdentityAndFoldersRefused) {
    zbtest::TempDir dir("options_files");
    const std::string script = dir / "mine.jsonl";
    const std::string kScript = "{\"frame\": 1, \"type\": \"down\", \"x\": 5, \"y\": 5}\n";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(script) << kScript;
    // A second name for the script that shares no spelling with the first: comparing the paths as
    // text, even tidied up, would not find the match.
    std::filesystem::create_symlink(script, dir / "link.jsonl");
    std::filesystem::create_directories(dir / "folder");
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // The replay rows reach one existing file through "./", a symbolic link and "folder/..". In
    // the row with new.jsonl neither path exists yet, so the match has to be found without a file
    // on disk to compare.
    const Case cases[] = {
        {{"--replay", dir / "./mine.jsonl", "--record", script},
         "--record and --replay name the same file"},
        {{"--replay", script, "--record", dir / "link.jsonl"},
         "--record and --replay name the same file"},
        {{"--replay", script, "--trace", dir / "folder/../mine.jsonl"},
         "--trace and --replay name the same file"},
        {{"--record", dir / "new.jsonl", "--trace", dir / "./new.jsonl"},
         "--trace and --record name the same file"},
        {{"--replay", dir / "folder"},
         "--replay: '" + (dir / "folder") + "' is a folder, not a file"},
        {{"--record", dir / "folder"}, "is a folder, not a file"},
        {{"--trace", dir / "folder"}, "is a folder, not a file"},
        {{"--data-dir", script}, "--data-dir: '" + script + "' is not a folder"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
    };
    // Each case is checked twice: ParseOptions must report the error, and the game started with
    // the same arguments must print it and exit with 2.
    for (const Case& c : cases) {
        std::string where = c.args[0] + " " + c.args[1];
        auto r = app::ParseOptions(c.args);
        EXPECT_NE(r.error.find(c.mentions), std::string::npos)
            << where << ": expected '" << c.mentions << "', got '" << r.error << "'";
        // The case's arguments follow these, so in the --data-dir rows the option appears twice
        // and the later, bad value must still be refused. Should a bad command line be accepted by
        // mistake, --max-seconds limits the run.
        std::vector<std::string> run = {"--headless", "--max-seconds", "1", "--data-dir",
                                        dir / "data"};
        run.insert(run.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(zbtest::RunGame(run, dir / "out.txt"), 2) << where;
        EXPECT_NE(zbtest::ReadFile(dir / "out.txt").find(c.mentions), std::string::npos)
            << where << ": " << zbtest::ReadFile(dir / "out.txt");
        // Compared after every run, not once at the end, so that a script overwritten by the game
        // is reported with the case that did it.
        EXPECT_EQ(zbtest::ReadFile(script), kScript) << where << ": the script is untouched";
    }
    // Refusal has to come before any output file is opened, or the row with two spellings of
    // new.jsonl would leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "new.jsonl"));
}

// One-switch play, and whether the first window's size was asked for (else
// it fits the desktop).
TEST(CommandLine, SwitchScanAndAGivenSize) {
    struct Case {
        std::vector<std::string> args;
        // The two flags are independent, and the four rows below cover every combination.
        // sizeGiven records that --size was present, whatever numbers it carried.
        bool switchScan, sizeGiven;
    };
    const Case cases[] = {
        {{}, false, false},
        {{"--switch-scan"}, true, false},
        {{"--size", "1360x768"}, false, true},
        {{"--switch-scan", "--size", "800x450"}, true, true},
    };
    for (const Case& c : cases) {
        auto r = app::ParseOptions(c.args);
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.options.switchScan, c.switchScan) << ::testing::PrintToString(c.args);
        EXPECT_EQ(r.options.sizeGiven, c.sizeGiven) << ::testing::PrintToString(c.args);
    }
}

} // namespace
