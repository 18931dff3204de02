// One-switch scanning: switched on by --switch-scan or the "switchScan"
// setting, stepping every "switchScanPeriod" seconds (1.5 by default, kept
// between 0.5 and 10), round every thing in turn without a key.
#include "app/focus_play.h"
#include "app/session.h"
#include "support/helpers.h"
#include "support/test_world.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Fills the data folder before Create runs, with `settings` written as is, so malformed or
// mistyped values can be tried too. When Create fails, the error is recorded but the null pointer
// is still returned, so callers assert on it before use.
std::unique_ptr<app::Session> Start(const zbtest::TempDir& dir, const std::string& settings,
                                    bool option) {
    app::Options o;
    o.headless = true;
    o.content = zbtest::BuildTreeContent();
    o.dataDir = dir / "data";
    o.switchScan = option;
    std::filesystem::create_directories(o.dataDir);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // session starts.
    std::ofstream(o.dataDir + "/settings.json") << settings;
    // Marks the first-start notices as already answered, so none opens over the menu.
    std::ofstream(o.dataDir + "/prefs.json") << R"({"AdsPopUp": 1, "ConsentSet": 1})";
    std::string error;
    auto s = app::Session::Create(o, {}, error);
    EXPECT_TRUE(s) << error;
    return s;
}

TEST(SwitchScan, TheOptionOrTheSettingTurnsItOnWithItsPeriod) {
    struct Case {
        const char* settings;
        bool option;
        bool scan;
        double period;
    };
    // A period of 0.01 is raised to 0.5 and 1e9 cut to 10; values of the wrong type count as
    // unset, giving off and 1.5.
    const Case cases[] = {
        {"{}", false, false, 1.5},
        {"{}", true, true, 1.5},
        {R"({"switchScan": true})", false, true, 1.5},
        {R"({"switchScan": true, "switchScanPeriod": 3})", false, true, 3},
        {R"({"switchScanPeriod": 0.01})", true, true, 0.5},
        {R"({"switchScanPeriod": 1e9})", true, true, 10},
        {R"({"switchScan": "yes", "switchScanPeriod": "fast"})", false, false, 1.5},
    };
    for (const Case& c : cases) {
        zbtest::TempDir dir("switch_scan_settings");
        auto s = Start(dir, c.settings, c.option);
        ASSERT_TRUE(s);
        const app::FocusSettings f = app::FocusSettingsFor(s->options(), s->world());
        EXPECT_EQ(f.switchScan, c.scan) << c.settings;
        EXPECT_DOUBLE_EQ(f.period, c.period) << c.settings;
    }
}

TEST(SwitchScan, TheFocusStepsOnByItselfEveryPeriodAndComesRound) {
    zbtest::TempDir dir("switch_scan_steps");
    auto s = Start(dir, R"({"switchScan": true, "switchScanPeriod": 1})", false);
    ASSERT_TRUE(s);
    const app::FocusPlay& f = s->focus();
    // Waits at most 600 frames, 10 s of game time, for the menu's items.
    for (int i = 0; i < 600 && f.items().empty(); ++i)
        ASSERT_TRUE(s->Frame(1.0 / 60));
    // With a single item the modulo below would always give 0, and the test would pass without any
    // step.
    ASSERT_GT(f.items().size(), 1u) << "the main menu's buttons";
    EXPECT_TRUE(f.shown()) << "shown with no key pressed";
    const int n = static_cast<int>(f.items().size());
    const int first = f.focused();
    for (int step = 1; step <= n; ++step) {
        // 60 frames of 1/60 s make up the 1 s period, so each pass expects exactly one step.
        for (int i = 0; i < 60; ++i)
            ASSERT_TRUE(s->Frame(1.0 / 60));
        // With 4 items and a start at 2, the focus goes 3, 0, 1, 2: the last step is back at the
        // start.
        EXPECT_EQ(f.focused(), (first + step) % n) << "after " << step << " s";
    }
}

} // namespace
