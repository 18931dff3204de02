// A run that did not do what it was asked ends with exit code 1 and an error
// line: a self-played run stopped by its watchdog has stalled, and a trace or
// a recording cut short would pass for a whole one.
#include "app/autoplay.h"
#include "app/session.h"
#include "support/run_game.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(RunOutcome, TheWatchdogEndsAStalledSelfPlayedRunAsAFailure) {
    zbtest::TempDir dir("watchdog");
    for (const bool watchdog : {true, false}) {
        app::Options o;
        o.headless = true;
        o.autoplay = true;
        o.maxSeconds = 5; // far shorter than a round
        o.stallWatchdog = watchdog;
        o.content = {ZB_CONTENT_DIR, ZB_SOUNDS_DIR, ZB_LOCALE_DIR};
        o.dataDir = dir / (watchdog ? "watched" : "asked");
        std::string error;
        auto session = app::Session::Create(o, {}, error);
        ASSERT_TRUE(session) << error;
        session->AddDriver(app::MakeAutoplay(o));
        while (session->Frame(1.0 / 60)) {
        }
        session->Finish();
        if (watchdog) {
            EXPECT_EQ(session->exitCode(), 1);
            EXPECT_NE(session->fatalError().find("it has stalled"), std::string::npos)
                << session->fatalError();
        } else {
            EXPECT_EQ(session->exitCode(), 0) << "--max-seconds asked for the short run";
        }
    }
}

TEST(RunOutcome, ATraceOrARecordingCutShortFailsTheRun) {
    zbtest::TempDir dir("cut_short");
    for (const char* option : {"--trace", "--record"}) {
        EXPECT_EQ(zbtest::RunGame({"--headless", "--autoplay", "--max-seconds", "20", "--data-dir",
                                   dir / "data", option, "/dev/full"},
                                  dir / "log.txt"),
                  1)
            << option;
        const std::string log = zbtest::ReadFile(dir / "log.txt");
        EXPECT_NE(log.find("cannot write all of"), std::string::npos) << option << ": " << log;
    }
}

// The last line of a self-played run says how it went and where its data
// is; a run cut short by its watchdog says it stopped.
TEST(RunOutcome, ASelfPlayedRunEndsWithOneClosingLine) {
    zbtest::TempDir dir("closing");
    struct Case {
        std::vector<std::string> extra;
        int exitCode;
        std::string start;
    };
    const Case cases[] = {
        {{}, 0, "zunderbay: self-play over: 1 of 1 round played in "},
        {{"--rounds", "2", "--max-seconds", "3"},
         0,
         "zunderbay: self-play over: 0 of 2 rounds played in 3.0 s of game time"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--autoplay", "--data-dir", dir / "data"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(zbtest::RunGame(args, dir / "log.txt"), c.exitCode) << c.start;
        std::string log = zbtest::ReadFile(dir / "log.txt");
        while (!log.empty() && log.back() == '\n')
            log.pop_back();
        const std::string last = log.substr(log.rfind('\n') + 1);
        EXPECT_EQ(last.rfind(c.start, 0), 0u) << log;
        EXPECT_NE(last.find("; its data is in " + (dir / "data")), std::string::npos) << last;
        EXPECT_EQ(log.find("self-play"), log.rfind("self-play")) << "one closing line: " << log;
    }
}

} // namespace
