// The parental gate in front of the store page: a grown-up passes it, a
// wrong answer or the close button leaves nothing opened and nothing stored,
// and "IsWeRated" is stored only for a page that really went out.
#include "menus/menu_harness.h"
#include "menus/rate_us_script.h"
#include "platform/services/application.h"
#include "platform/services/settings.h"
#include "platform/time/time.h"

#include <set>

namespace zbtest {
namespace {

const std::string kRate = "MenuCanvas/RateButton";
const std::string kRatePopUp = "RateUsCanvas/RateUsPopUp";
const std::string kStorePage =
    "https://play.google.com/store/apps/details?id=com.Pebblecrest.zunderbay";

bool Rated(MenuRun& run) {
    int v = 0;
    return run.Pref("IsWeRated", v) && v == 1;
}

// The selection scene started until its rate-us pop-up is up.
void ToRatePopUp(MenuRun& run) {
    run.Launch(2);
    for (int i = 0; i < 3; ++i) {
        if (i) {
            run.w().scenes().LoadNow(2);
            run.Step();
        }
        run.Run(0.6);
    }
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
    EXPECT_TRUE(Rated(run));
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

TEST(ParentalGate, EveryAskHasNewNumbersAndTheSameSeedAsksTheSameOnes) {
    auto questions = [] {
        MenuRun run;
        run.LaunchLater();
        std::vector<std::string> asked;
        for (int i = 0; i < 6; ++i) {
            run.Tap(kRate);
            asked.push_back(run.Get(MenuRun::kGate + "/Question").GetComponent<zb::Text>()->text);
            run.Tap(MenuRun::kGate + "/CloseButton");
        }
        return asked;
    };
    const std::vector<std::string> first = questions();
    EXPECT_GT(std::set<std::string>(first.begin(), first.end()).size(), 3u);
    EXPECT_EQ(questions(), first);
}

TEST(ParentalGate, TurnedOffInTheSettingsTheStorePageOpensAtOnce) {
    MenuRun run;
    run.LaunchLater();
    run.w().settings().Set("parentalGate", false);
    run.Tap(kRate);
    EXPECT_FALSE(run.Shown(MenuRun::kGate));
    EXPECT_EQ(run.w().app().openedUrls(), std::vector<std::string>{kStorePage});
    EXPECT_TRUE(Rated(run));
}

TEST(ParentalGate, AnOpenerThatCannotStartRecordsNoRating) {
    MenuRun run;
    run.LaunchLater();
    run.w().app().opener = [](const std::string&) { return false; };
    run.Tap(kRate);
    run.PassGate();
    EXPECT_EQ(run.w().app().openedUrls().size(), 1u) << "asked for";
    EXPECT_FALSE(Rated(run));

    // The rate-us pop-up closes and asks again later, as after Later.
    ToRatePopUp(run);
    run.w().app().opener = [](const std::string&) { return false; };
    run.Tap(kRatePopUp + "/RateButton");
    run.PassGate();
    EXPECT_FALSE(run.Shown(kRatePopUp));
    EXPECT_FALSE(Rated(run));
    EXPECT_EQ(GameState::Of(run.w()).iterationCounter, 2);
    EXPECT_EQ(run.w().time().timeScale(), 1.0f);
}

TEST(ParentalGate, FailedOverTheRateUsPopUpItStaysPausedUntilLater) {
    MenuRun run;
    ToRatePopUp(run);
    run.Tap(kRatePopUp + "/RateButton");
    run.FailGate();
    EXPECT_TRUE(run.Shown(kRatePopUp));
    EXPECT_EQ(run.w().time().timeScale(), 0.0f);
    EXPECT_TRUE(run.w().app().openedUrls().empty());
    EXPECT_FALSE(Rated(run));
    run.Tap(kRatePopUp + "/LaterButton");
    EXPECT_FALSE(run.Shown(kRatePopUp));
    EXPECT_EQ(run.w().time().timeScale(), 1.0f);
}

} // namespace zbtest
