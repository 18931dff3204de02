// The parental gate in front of the store page: a grown-up passes it, a
// wrong answer or the close button leaves nothing opened and nothing stored,
// a child can neither learn its answers nor wear it down, and "IsWeRated" is
// stored only by the rate-us pop-up, for a page that really opened.
#include "menus/menu_harness.h"
#include "menus/rate_us_script.h"
#include "platform/services/application.h"
#include "platform/services/settings.h"
#include "platform/services/system_opener.h"
#include "platform/time/time.h"
#include "support/helpers.h"

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

namespace zbtest {
namespace {

const std::string kRate = "MenuCanvas/RateButton";
const std::string kRatePopUp = "RateUsCanvas/RateUsPopUp";
const std::string kStorePage =
    "https://play.google.com/store/apps/details?id=com.Pebblecrest.zunderbay";

// A missing key counts as not rated, the same as a stored value other than 1.
bool Rated(MenuRun& run) {
    int v = 0;
    return run.Pref("IsWeRated", v) && v == 1;
}

// The selection scene started until its rate-us pop-up is up.
void ToRatePopUp(MenuRun& run) {
    // The launch loads the scene for the first round and rounds two and three load it again, which
    // makes the three starts the pop-up waits for. It also replaces the world, so settings made on
    // the old one, such as an opener, are gone afterwards.
    run.Launch(2);
    for (int i = 0; i < 3; ++i) {
        if (i) {
            run.w().scenes().LoadNow(2);
            run.Step();
        }
        run.Run(0.6);
    }
    // A failed assertion leaves this helper but not the test that called it, so the caller's own
    // checks still run.
    ASSERT_TRUE(run.Shown(kRatePopUp));
}

} // namespace

TEST(ParentalGate, AGrownUpPassesItAndTheStorePageOpens) {
    MenuRun run;
    run.LaunchLater();
    run.Tap(kRate);
    ASSERT_TRUE(run.Shown(MenuRun::kGate));
    EXPECT_TRUE(run.w().app().openedUrls().empty()) << "nothing leaves before the answer";
    const int answer = run.GateAnswer();
    EXPECT_GE(answer, 10) << "two digits, so random taps rarely pass";
    EXPECT_EQ(
        run.w().log().Count("Parental gate: " +
                            run.Get(MenuRun::kGate + "/Question").GetComponent<zb::Text>()->text),
        1);
    run.PassGate();
    EXPECT_FALSE(run.Shown(MenuRun::kGate));
    EXPECT_EQ(run.w().app().openedUrls(), std::vector<std::string>{kStorePage});
    EXPECT_EQ(run.w().log().Count("Parental gate passed"), 1);
    EXPECT_FALSE(Rated(run)) << "only the rate-us pop-up's Rate records a rating";
}

TEST(ParentalGate, AWrongAnswerOrTheCloseButtonOpensNothingAndStoresNothing) {
    struct Case {
        const char* name;
        bool wrongAnswer; // else the close button
        const char* line;
    };
    for (const Case& c : {Case{"wrong answer", true, "Parental gate failed"},
                          Case{"close button", false, "Parental gate closed"}}) {
        SCOPED_TRACE(c.name);
        // A fresh run for each case, so the log counts and the opened pages below start from zero.
        MenuRun run;
        run.LaunchLater();
        run.Tap(kRate);
        ASSERT_TRUE(run.Shown(MenuRun::kGate));
        // The back key does not reach the exit pop-up under the gate.
        run.HoldBack();
        run.Step();
        run.ReleaseBack();
        run.Step();
        EXPECT_FALSE(run.Shown("PopupCanvas/ExitPopUp"));
        if (c.wrongAnswer)
            run.FailGate();
        else
            run.Tap(MenuRun::kGate + "/CloseButton");
        EXPECT_FALSE(run.Shown(MenuRun::kGate));
        EXPECT_TRUE(run.w().app().openedUrls().empty());
        EXPECT_FALSE(Rated(run));
        EXPECT_EQ(run.w().log().Count(c.line), 1);
        // The back key works again once the gate is gone.
        run.HoldBack();
        run.Step();
        EXPECT_TRUE(run.Shown("PopupCanvas/ExitPopUp"));
    }
}

TEST(ParentalGate, NoQuestionIsTheOneBeforeAndARepeatableRunAsksTheSameOnes) {
    auto questions = [] {
        MenuRun run;
        run.LaunchLater();
        std::vector<int> asked;
        for (int i = 0; i < 50; ++i) {
            run.Tap(kRate);
            asked.push_back(run.GateAnswer());
            run.Tap(MenuRun::kGate + "/CloseButton");
        }
        return asked;
    };
    const std::vector<int> first = questions();
    for (size_t i = 1; i < first.size(); ++i)
        EXPECT_NE(first[i], first[i - 1]) << "opening " << i;
    EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 10u);
    EXPECT_EQ(questions(), first) << "a run that must repeat keeps the gate seeded";
}

TEST(ParentalGate, ThreeWrongAnswersInARowMakeItRestForAMinute) {
    MenuRun run;
    run.LaunchLater();
    auto text = [&run] {
        return run.Get(MenuRun::kGate + "/Question").GetComponent<zb::Text>()->text;
    };
    for (int i = 0; i < 2; ++i) {
        run.Tap(kRate);
        run.FailGate();
        EXPECT_FALSE(run.Shown(MenuRun::kGate)) << "a wrong answer closes it";
    }
    // A right answer in between starts the count again.
    run.Tap(kRate);
    run.PassGate();
    for (int i = 0; i < 3; ++i) {
        if (!run.Shown(MenuRun::kGate)) run.Tap(kRate);
        run.FailGate();
    }
    ASSERT_TRUE(run.Shown(MenuRun::kGate)) << "it stays up to say that it rests";
    EXPECT_FALSE(run.Shown(MenuRun::kGate + "/Keypad"));
    EXPECT_NE(text().find("wait a minute"), std::string::npos) << text();
    EXPECT_EQ(run.w().log().Count("Parental gate resting"), 1);

    // Closed and asked again while it rests, even by the gate of a scene
    // loaded since: it rests, asks nothing, opens nothing.
    const size_t opened = run.w().app().openedUrls().size();
    run.Tap(MenuRun::kGate + "/CloseButton");
    run.Run(27);
    run.w().scenes().LoadNow(0);
    run.Run(3);
    run.Tap(kRate);
    EXPECT_TRUE(run.Shown(MenuRun::kGate));
    EXPECT_FALSE(run.Shown(MenuRun::kGate + "/Keypad"));
    EXPECT_EQ(run.w().log().Count("Parental gate resting"), 2);
    EXPECT_EQ(run.w().app().openedUrls().size(), opened);

    // A minute after the third wrong answer it asks again, and a grown-up
    // gets through.
    run.Run(31);
    EXPECT_TRUE(run.Shown(MenuRun::kGate + "/Keypad"));
    EXPECT_EQ(run.w().log().Count("Parental gate rested"), 1);
    EXPECT_EQ(text().find("wait"), std::string::npos) << text();
    run.PassGate();
    EXPECT_EQ(run.w().app().openedUrls().size(), opened + 1);
}

TEST(ParentalGate, TurnedOffInTheSettingsTheStorePageOpensAtOnce) {
    MenuRun run;
    run.LaunchLater();
    run.w().settings().Set("parentalGate", false);
    run.Tap(kRate);
    EXPECT_FALSE(run.Shown(MenuRun::kGate));
    EXPECT_EQ(run.w().app().openedUrls(), std::vector<std::string>{kStorePage});
}

// The rate-us pop-up's Rate through the desktop's opener, with a stand-in
// xdg-open: the rating is stored only once the opener has exited with status
// 0 (learnt frames later, without waiting on it); otherwise the pop-up asks
// again at the next counted start.
TEST(ParentalGate, TheRatingFollowsTheOpenersExitStatus) {
    struct Case {
        const char* name;
        int status; // -1: no opener to start
    };
    for (const Case& c :
         {Case{"no opener", -1}, Case{"exit status 4", 4}, Case{"exit status 0", 0}}) {
        SCOPED_TRACE(c.name);
        TempDir dir("rate_opener");
        const std::filesystem::path program = dir.path / "xdg-open";
        if (c.status >= 0) {
            std::ofstream(program) << "#!/bin/sh\nexit " << c.status << "\n";
            std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        }
        zb::SystemOpener opener(program.string());
        MenuRun run;
        ToRatePopUp(run);
        run.w().app().opener = [&](const std::string& url, zb::Application::Outcome done) {
            std::string why;
            return opener.Open(url, &why, std::move(done));
        };
        run.Tap(kRatePopUp + "/RateButton");
        run.PassGate();
        EXPECT_FALSE(run.Shown(kRatePopUp));
        EXPECT_EQ(run.w().time().timeScale(), 1.0f);
        EXPECT_EQ(run.w().app().openedUrls().size(), 1u) << "asked for";
        for (int i = 0; i < 500 && opener.running() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            opener.Reap();
            run.Step();
        }
        EXPECT_EQ(Rated(run), c.status == 0);
        // The next counted start.
        run.w().scenes().LoadNow(2);
        run.Run(0.6);
        EXPECT_EQ(run.Shown(kRatePopUp), c.status != 0);
    }
}

TEST(ParentalGate, FailedOverTheRateUsPopUpItStaysPausedUntilLater) {
    MenuRun run;
    ToRatePopUp(run);
    run.Tap(kRatePopUp + "/RateButton");
    // The pop-up holds the time scale at 0 here, so the gate has to take its digits and close
    // without game time moving on.
    run.FailGate();
    EXPECT_TRUE(run.Shown(kRatePopUp));
    EXPECT_EQ(run.w().time().timeScale(), 0.0f);
    EXPECT_TRUE(run.w().app().openedUrls().empty());
    EXPECT_FALSE(Rated(run));
    // A failed gate leads back to the pop-up and keeps the pause, so Later has to remain a working
    // way out.
    run.Tap(kRatePopUp + "/LaterButton");
    EXPECT_FALSE(run.Shown(kRatePopUp));
    EXPECT_EQ(run.w().time().timeScale(), 1.0f);
}

} // namespace zbtest
