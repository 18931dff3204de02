// Analytics reports: the event name, key and value of each report form, the
// start-up line where it belongs, one flushed event per report, and the fixed
// reports of ReportEvents.
#include "platform/services/messaging.h"
#include "platform/services/trace.h"
#include "services/analytics_service.h"
#include "services/report_events.h"
#include "support/run_game.h"
#include "support/test_world.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh world whose analytics backend records events instead of needing a real
// service.
struct Analytics : ::testing::Test {
    // The one event sent so far, checked field by field.
    void ExpectOnlyEvent(const std::string& name, const std::string& key, const std::string& value,
                         const std::string& label) {
        // The fatal checks guard the indexing below them. They leave only this helper, not the
        // calling test, so the caller's own checks still run after a failure.
        ASSERT_EQ(t.analytics->events.size(), 1u) << label;
        const auto& e = t.analytics->events[0];
        EXPECT_EQ(e.name, name) << label;
        ASSERT_EQ(e.params.size(), 1u) << label;
        EXPECT_EQ(e.params[0].first, key) << label;
        EXPECT_EQ(e.params[0].second, value) << label;
        EXPECT_TRUE(e.flushed) << label;
    }
    zbtest::TestWorld t;
};

TEST_F(Analytics, EachReportFormSendsOneFlushedEventWithOneParameter) {
    using S = analyticsScenes;
    using G = analyticsGameEvents;
    // Holding the call as a function lets the forms with different arguments share one table and
    // one set of checks.
    struct Case {
        std::function<void(zb::World&)> report;
        const char *name, *key, *value;
        bool startupLine;
    };
    // The forms treat their text differently. The four-argument EventReport sends it as it is,
    // double spaces and empty text included. The three-argument one sends "None" and writes no
    // start-up line. EventReportAds takes a text but sends "None" whatever it says.
    const Case cases[] = {
        {[](zb::World& w) {
             AnalyticsService::EventReport(w, S::GamePlay, G::GamePlayStartWithLevel,
                                           "Puzzle  Started Panda");
         },
         "GamePlay", "GamePlayStartWithLevel", "Puzzle  Started Panda", true},
        {[](zb::World& w) {
             AnalyticsService::EventReport(w, S::AnimalSelection, G::LevelsSelected,
                                           "SelectionScene ");
         },
         "AnimalSelection", "LevelsSelected", "SelectionScene ", true},
        {[](zb::World& w) { AnalyticsService::EventReport(w, S::MainMenu, G::QuitedGame, ""); },
         "MainMenu", "QuitedGame", "", true},
        {[](zb::World& w) {
             AnalyticsService::EventReport(w, S::MiniGame, G::LevelSelectionStart);
         },
         "MiniGame", "LevelSelectionStart", "None", false},
        {[](zb::World& w) {
             AnalyticsService::EventReportAds(w, S::MainMenu, analyticsAdsEvents::Banner,
                                              "ignored text");
         },
         "MainMenu", "Banner", "None", true},
        {[](zb::World& w) {
             AnalyticsService::EventReportAds(w, S::Loading, analyticsAdsEvents::RewardGiven, "");
         },
         "Loading", "RewardGiven", "None", true},
    };
    for (const Case& c : cases) {
        // All cases share one world, so events, flush count and log are emptied before each;
        // otherwise the second case would already find two events.
        t.analytics->events.clear();
        t.analytics->flushes = 0;
        t.log().Clear();
        c.report(t.w());
        // The key also serves as the label that tells the cases apart in a failure.
        ExpectOnlyEvent(c.name, c.key, c.value, c.key);
        EXPECT_EQ(t.analytics->flushes, 1) << c.key;
        // The first check looks for the expected text, the second for the total, so a report that
        // logs anything besides the start-up line fails too.
        EXPECT_EQ(t.log().Count("Initialize on Startup"), c.startupLine ? 1 : 0) << c.key;
        EXPECT_EQ(t.log().lines().size(), c.startupLine ? 1u : 0u) << c.key;
    }
}

TEST_F(Analytics, TheStartupLineFollowsTheBackendsSetting) {
    // Only the wording of the line depends on this setting; each of the two reports still writes
    // one, at Info level.
    t.analytics->startsWithApp = false;
    AnalyticsService::EventReport(t.w(), analyticsScenes::GamePlay,
                                  analyticsGameEvents::GamePlayStartWithLevel, "x");
    AnalyticsService::EventReportAds(t.w(), analyticsScenes::MainMenu, analyticsAdsEvents::Banner,
                                     "None");
    // Without this count the loop would pass on an empty log.
    ASSERT_EQ(t.log().lines().size(), 2u);
    for (const auto& line : t.log().lines()) {
        EXPECT_EQ(line.level, zb::LogLevel::Info);
        EXPECT_EQ(line.text, "Not Initialize on Startup");
    }
}

// The two reports are identical and no frame is stepped between them, so merging repeats or
// sending once per frame would show up as a single event.
TEST_F(Analytics, TwoReportsInOneFrameAreTwoEvents) {
    AnalyticsService::EventReport(t.w(), analyticsScenes::GamePlay,
                                  analyticsGameEvents::GamePlayStartWithLevel, "Puzzle  Ended Cat");
    AnalyticsService::EventReport(t.w(), analyticsScenes::GamePlay,
                                  analyticsGameEvents::GamePlayStartWithLevel, "Puzzle  Ended Cat");
    ASSERT_EQ(t.analytics->events.size(), 2u);
    // Each event has its own flush; sending both with one flush would give 1 here.
    EXPECT_EQ(t.analytics->flushes, 2);
    EXPECT_EQ(t.analytics->events[1].params[0].second, "Puzzle  Ended Cat");
}

TEST_F(Analytics, ReportsAreTracedWithEventAndParameter) {
    zbtest::TempDir dir("analytics_trace");
    ASSERT_TRUE(t.w().trace().Open(dir / "trace.jsonl", nullptr));
    AnalyticsService::EventReport(t.w(), analyticsScenes::GamePlay,
                                  analyticsGameEvents::GamePlayStartWithLevel,
                                  "Mouth Interior Started Dog");
    AnalyticsService::EventReport(t.w(), analyticsScenes::MainMenu,
                                  analyticsGameEvents::PlayButtonClicked);
    // Written before the file is read back, so that lines still held in a buffer aren't missed.
    t.w().trace().Flush();
    std::vector<nlohmann::json> events;
    // The trace may hold lines of other kinds, so only the analytics ones are kept, in the order
    // they were written.
    for (const auto& line : zbtest::ReadJsonLines(dir / "trace.jsonl"))
        if (line["kind"] == "analytics") events.push_back(line);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "GamePlay");
    // nlohmann reads a list of pairs that begin with a string as an object, so this is one key
    // with its value and not an array.
    EXPECT_EQ(events[0]["params"],
              nlohmann::json({{"GamePlayStartWithLevel", "Mouth Interior Started Dog"}}));
    EXPECT_EQ(events[1]["event"], "MainMenu");
    EXPECT_EQ(events[1]["params"], nlohmann::json({{"PlayButtonClicked", "None"}}));
}

// ReportEvents' operations, called by name as the scenes' controls call them.
struct ReportEventsTest : Analytics {
    // The world is a member of the base class and so exists before this constructor runs. The
    // messages go to the holder; the component pointer is kept to read its state.
    ReportEventsTest() {
        holder = &t.w().CreateObject("reports");
        reports = &holder->AddComponent<ReportEvents>();
    }
    // Expects exactly one handler to take the message, so a name that isn't registered fails with
    // that name instead of passing unnoticed. Methods without an argument use the default.
    void Send(const char* method, zb::MessageArg arg = zb::MessageArg::None()) {
        ASSERT_EQ(zb::SendMessage(t.w(), holder, method, arg), 1) << method;
    }
    // Leaves the component's levelNo alone. The level therefore survives from one case to the
    // next, which the fixed reports rely on.
    void Reset() {
        t.analytics->events.clear();
        t.log().Clear();
    }
    zb::Object* holder = nullptr;
    ReportEvents* reports = nullptr;
};

// LevelClicked both sends its number and stores it; PauseClicked has no argument and sends the
// stored one. The number travels as text, "7".
TEST_F(ReportEventsTest, LevelClickedThenPauseClickedSendTheLevelTwice) {
    Send("LevelClicked", zb::MessageArg::Int(7));
    Send("PauseClicked");
    ASSERT_EQ(t.analytics->events.size(), 2u);
    const auto& selected = t.analytics->events[0];
    const auto& paused = t.analytics->events[1];
    EXPECT_EQ(selected.name, "LevelsSelection");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(selected.params, (zb::AnalyticsParams{{"LevelsSelected", "7"}}));
    EXPECT_EQ(paused.name, "GamePlay");
    EXPECT_EQ(paused.params, (zb::AnalyticsParams{{"PauseClicked", "7"}}));
    EXPECT_EQ(reports->levelNo, 7);
}

TEST_F(ReportEventsTest, EveryFixedReportCarriesTheLastLevel) {
    struct Case {
        const char *method, *name, *key;
    };
    // Sent before a level is chosen, so it carries the initial levelNo, 0.
    Send("PauseClicked");
    ExpectOnlyEvent("GamePlay", "PauseClicked", "0", "before any LevelClicked");
    // A negative number shows that the level is passed on without clamping, and it can't be
    // confused with the initial 0.
    Send("LevelClicked", zb::MessageArg::Int(-3));
    // The method names, their spelling and the keys they send don't follow one pattern, so each
    // pairing is written out. Renaming a method breaks callers that use its name as a string.
    for (const Case& c : {Case{"ResumeClicked", "GamePlay", "ResumedFromPause"},
                          Case{"Levelfailed", "GamePlay", "LevelFailed"},
                          Case{"LevelCleared", "GamePlay", "LevelCompleted"},
                          Case{"GameplayStarted", "GamePlay", "GamePlayStartWithLevel"},
                          Case{"GameQuited", "GamePlay", "QuitedGame"}}) {
        // Needed in the first pass as well: the events of PauseClicked and LevelClicked above are
        // still recorded.
        Reset();
        Send(c.method);
        ExpectOnlyEvent(c.name, c.key, "-3", c.method);
        EXPECT_TRUE(t.log().Contains("Initialize on Startup")) << c.method;
    }
    Reset();
    // The exception among these reports: -3 is still stored, but this one sends "None" in its
    // place.
    Send("PlayClicked");
    ExpectOnlyEvent("MainMenu", "PlayButtonClicked", "None", "PlayClicked");
    EXPECT_TRUE(t.log().lines().empty()) << "the two-argument report writes no start-up line";
}

} // namespace
