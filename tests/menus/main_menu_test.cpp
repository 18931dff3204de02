// The main menu as a player meets it: the first start with its privacy
// notice, later starts, the intro, the buttons, the exit pop-up and consent.
#include "menus/menu_harness.h"
#include "platform/render/button.h"
#include "platform/services/application.h"
#include "platform/services/settings.h"
#include "platform/time/time.h"

#include <algorithm>

namespace zbtest {
namespace {

// Object paths as Get, Shown and Tap take them. The tests append child names, for example kPolicy
// + "/OkButton".
const std::string kPolicy = "PopupCanvas/PrivacyPolicyPanel";
const std::string kConsent = "PopupCanvas/ConsentPanel";
const std::string kExit = "PopupCanvas/ExitPopUp";
const std::string kPlay = "MenuCanvas/PlayButton";
const std::string kPrivacyBtn = "MenuCanvas/PrivacyButton";

// Counts within the current start only, because Launch builds a new test world with its own
// analytics events.
int FirstRunReports(MenuRun& run) {
    return run.Reports("MainMenu", "EnterInGame", "First Time Enter in Game");
}

// Holds the back key for one frame and lets it go.
void PressBack(MenuRun& run) {
    // The key events are only queued here, so each needs a step to be seen. The second step leaves
    // the key up, and the next call is a new press.
    run.HoldBack();
    run.Step();
    run.ReleaseBack();
    run.Step();
}

} // namespace

TEST(MainMenu, FirstStartShowsThePolicyOnceAndLaterStartsDoNot) {
    MenuRun run;
    run.Launch();
    EXPECT_TRUE(run.Shown(kPolicy));
    EXPECT_EQ(FirstRunReports(run), 1);
    EXPECT_EQ(run.w().screen().sleepTimeout, -1);
    EXPECT_FALSE(run.w().input().multiTouchEnabled);
    // Pref leaves v alone when the key is missing, so its return value tells whether v means
    // anything.
    int v = 0;
    ASSERT_TRUE(run.Pref("AdsPopUp", v));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(run.Pref("ConsentSet", v)) << "no answer is assumed";
    // 3 s outlast the 2.4 s intro, so the intro cannot be what keeps the exit pop-up shut.
    run.Run(3);
    PressBack(run);
    EXPECT_FALSE(run.Shown(kExit)) << "the back key is dead while the notice is open";

    run.Tap(kPolicy + "/OkButton");
    EXPECT_FALSE(run.Shown(kPolicy));
    // The consent question is still unanswered here: closing the notice is enough to bring the
    // back key back.
    PressBack(run);
    EXPECT_TRUE(run.Shown(kExit));
    EXPECT_EQ(FirstRunReports(run), 1);

    // The same data folder with a fresh world: the preferences carry over, while the analytics
    // events start empty. The back key is then pressed at once, as it does not wait for the intro.
    run.Launch();
    EXPECT_FALSE(run.Shown(kPolicy));
    EXPECT_EQ(FirstRunReports(run), 0);
    PressBack(run);
    EXPECT_TRUE(run.Shown(kExit));
}

TEST(MainMenu, PlayIsDeadDuringTheIntroAndLiveAfterIt) {
    MenuRun run;
    run.Launch();
    run.Tap(kPolicy + "/OkButton");
    run.Tap(kConsent + "/DeclineButton");
    // 2.4 s of intro; the taps above took four frames of it.
    run.Run(2.2);
    // With the earlier taps and this one's two frames about 2.3 s have passed, still short of 2.4
    // s. The 0.2 s below carry the next tap past the end.
    run.Tap(kPlay);
    EXPECT_EQ(run.scene(), 0);
    EXPECT_FALSE(run.Playing("Playbtn"));

    run.Run(0.2);
    run.Tap(kPlay);
    EXPECT_TRUE(run.Playing("Playbtn"));
    // Play goes to the loading scene first; sceneInd holds the real destination, which is reached
    // once the 4 s timeline has run.
    EXPECT_EQ(run.scene(), 1);
    EXPECT_EQ(GameState::Of(run.w()).sceneInd, 2);
    EXPECT_EQ(run.Reports("MainMenu", "PlayButtonClicked", "MainMenuPlayButton"), 1);
    run.Run(4.1);
    EXPECT_EQ(run.scene(), 2);
}

TEST(MainMenu, TheLockedMenuIgnoresItsButtons) {
    MenuRun run;
    run.Launch();
    run.Tap(kPolicy + "/OkButton");
    run.Tap(kConsent + "/DeclineButton");
    run.Run(3);
    // The intro is over by now, so the hold is what keeps the buttons dead. It stays in a local
    // until the end of the test, and each tap below would leave its own trace: a scene change, an
    // opened page or the notice.
    auto hold = run.w().modal().Hold("test");
    run.Tap(kPlay);
    run.Tap("MenuCanvas/RateButton");
    run.Tap(kPrivacyBtn);
    EXPECT_EQ(run.scene(), 0);
    EXPECT_TRUE(run.w().app().openedUrls().empty());
    EXPECT_FALSE(run.Shown(kPolicy));
    EXPECT_FALSE(run.Playing("Click"));
}

TEST(MainMenu, ThePrivacyButtonClosesTheExitPopUpAndOkBringsTheBackKeyBack) {
    MenuRun run;
    run.Launch();
    run.Tap(kPolicy + "/OkButton");
    run.Tap(kConsent + "/DeclineButton");
    run.Run(3);
    PressBack(run);
    ASSERT_TRUE(run.Shown(kExit));

    run.Tap(kPrivacyBtn);
    EXPECT_TRUE(run.Shown(kPolicy));
    EXPECT_FALSE(run.Shown(kExit));
    EXPECT_FALSE(run.Shown(kExit + "/Dim"));
    // The exit pop-up was closed by the privacy button, not by an answer. The back key must still
    // not reopen it while the notice is up.
    PressBack(run);
    EXPECT_FALSE(run.Shown(kExit));

    run.Tap(kPolicy + "/OkButton");
    EXPECT_FALSE(run.Shown(kPolicy));
    PressBack(run);
    EXPECT_TRUE(run.Shown(kExit));
    // The dimmed backdrop is checked besides the pop-up itself, so that closing by way of the
    // privacy button does not leave it switched off at the next opening.
    EXPECT_TRUE(run.Shown(kExit + "/Dim"));
}

TEST(MainMenu, AnUnansweredConsentIsAskedAgainAtTheNextStart) {
    MenuRun run;
    run.Launch();
    run.Tap(kPolicy + "/OkButton");
    run.Run(3);
    run.Launch();
    EXPECT_TRUE(run.Shown(kConsent));
    int v = -1;
    // An open question is a missing key, not a stored 0, which means declined. That difference is
    // what makes the next start ask again.
    EXPECT_FALSE(run.Pref("ConsentSet", v));
}

TEST(MainMenu, DecliningConsentStoresZeroAndLaterStartsKeepIt) {
    MenuRun run;
    run.Launch();
    EXPECT_TRUE(run.Shown(kConsent));
    run.Tap(kPolicy + "/OkButton");
    run.Tap(kConsent + "/DeclineButton");
    EXPECT_FALSE(run.Shown(kConsent));
    // Starts at a value that is neither answer, so the 0 below must come from the preferences.
    int v = -1;
    ASSERT_TRUE(run.Pref("ConsentSet", v));
    EXPECT_EQ(v, 0);

    run.Launch();
    EXPECT_FALSE(run.Shown(kConsent)) << "asked only once";
    ASSERT_TRUE(run.Pref("ConsentSet", v));
    EXPECT_EQ(v, 0) << "a parent's decline is not overwritten by the next start";
}

// The ad loads asked for from `from` on in the network's journal, and whether
// each asked for personalised ads (no "npa") with the partner's consent.
std::vector<bool> PersonalLoadsFrom(MenuRun& run, size_t from) {
    // One entry per load, in journal order: three loads without "npa" give {true, true, true}.
    // Callers pass the journal's size from before an action as `from`, which is the index of the
    // first line the action adds.
    std::vector<bool> personal;
    const auto& journal = zb::LocalAdsOf(run.w())->journal();
    for (size_t i = from; i < journal.size(); ++i) {
        const auto& l = journal[i];
        if (l.value("op", "") != "load") continue;
        // Whatever the answer on consent, a load must be marked as directed at children.
        EXPECT_EQ(l["childDirected"], true) << l.dump();
        const bool npa = l["extras"].contains("npa");
        // The two signals must agree: "npa" present goes with consent false, and "npa" absent with
        // consent true.
        EXPECT_EQ(l["gdprConsent"].get<bool>(), !npa) << l.dump();
        personal.push_back(!npa);
    }
    return personal;
}

TEST(MainMenu, AcceptCountsOnlyOnceAGrownUpHasPassedTheGate) {
    struct Case {
        const char* name;
        int outcome; // 0 wrong answer, 1 closed, 2 passed
    };
    for (const Case& c : {Case{"wrong answer", 0}, Case{"gate closed", 1}, Case{"passed", 2}}) {
        SCOPED_TRACE(c.name);
        MenuRun run;
        run.Launch();
        run.Tap(kPolicy + "/OkButton");
        // Lets the loads of the start itself reach the journal before its size is taken, so they
        // are not counted as an effect of the answer.
        run.Run(1);
        const size_t before = zb::LocalAdsOf(run.w())->journal().size();
        run.Tap(kConsent + "/AcceptButton");
        ASSERT_TRUE(run.Shown(MenuRun::kGate));
        EXPECT_TRUE(run.Shown(kConsent)) << "the question stays under the gate";
        if (c.outcome == 0) run.FailGate();
        if (c.outcome == 1) run.Tap(MenuRun::kGate + "/CloseButton");
        if (c.outcome == 2) run.PassGate();
        run.Run(2);
        int v = -1;
        const bool passed = c.outcome == 2;
        // A wrong answer and a closed gate store nothing at all, so the question counts as
        // unanswered rather than declined.
        EXPECT_EQ(run.Pref("ConsentSet", v), passed);
        if (passed) {
            EXPECT_EQ(v, 1);
        }
        EXPECT_EQ(run.Shown(kConsent), !passed);
        const std::vector<bool> personal = PersonalLoadsFrom(run, before);
        if (passed) {
            // Three loads, one each for the banner, the interstitial and the rewarded ad.
            EXPECT_EQ(personal, std::vector<bool>(3, true))
                << "every format asked again, personalised";
        } else {
            // Loads may still happen here; what matters is that none of them is personalised.
            EXPECT_EQ(std::count(personal.begin(), personal.end(), true), 0);
        }
    }
}

TEST(MainMenu, TheAnswerCanBeChangedLaterBehindTheGateAndCountsAtOnce) {
    const std::string kAnswer = kConsent + "/CurrentAnswer";
    // The line on the consent panel that tells a parent which answer is in force.
    auto answerText = [&](MenuRun& run) { return run.Get(kAnswer).GetComponent<zb::Text>()->text; };
    MenuRun run;
    run.LaunchLater(); // accepted, through the gate
    run.Run(1);
    EXPECT_FALSE(run.Shown(kConsent));

    // From the menu's privacy notice: a wrong answer changes nothing.
    run.Tap(kPrivacyBtn);
    run.Tap(kPolicy + "/AdsChoiceButton");
    // The notice gives way to the gate, and after a wrong answer neither it nor the consent panel
    // is left open.
    EXPECT_FALSE(run.Shown(kPolicy));
    run.FailGate();
    EXPECT_FALSE(run.Shown(kConsent));

    run.Tap(kPrivacyBtn);
    run.Tap(kPolicy + "/AdsChoiceButton");
    run.PassGate();
    ASSERT_TRUE(run.Shown(kConsent));
    EXPECT_EQ(answerText(run), "Now: personalised ads.");
    // Taken after the gate, so the loads found later follow from the decline alone.
    size_t before = zb::LocalAdsOf(run.w())->journal().size();
    run.Tap(kConsent + "/DeclineButton");
    run.Run(1);
    int v = -1;
    ASSERT_TRUE(run.Pref("ConsentSet", v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(run.Shown(kConsent));
    // The decline does not wait for the next start: all three formats are asked for again at once,
    // now without personalisation.
    EXPECT_EQ(PersonalLoadsFrom(run, before), std::vector<bool>(3, false));
    EXPECT_FALSE(zb::LocalAdsOf(run.w())->partnerConsent());

    // From the consent panel's own privacy text, at a first start: the gate
    // is passed on the way, so Accept there counts at once.
    MenuRun fresh;
    fresh.Launch();
    fresh.Tap(kPolicy + "/OkButton");
    fresh.Tap(kConsent + "/PrivacyButton");
    fresh.Tap("PopupCanvas/PrivacyPanel/AdsChoiceButton");
    fresh.PassGate();
    EXPECT_FALSE(fresh.Shown("PopupCanvas/PrivacyPanel"));
    ASSERT_TRUE(fresh.Shown(kConsent));
    EXPECT_EQ(answerText(fresh), "Not answered yet.");
    // Gives the first start's own loads time to be journalled before the size is read.
    fresh.Run(1);
    before = zb::LocalAdsOf(fresh.w())->journal().size();
    fresh.Tap(kConsent + "/AcceptButton");
    // The gate was passed to get here, so Accept must not ask for it a second time.
    EXPECT_FALSE(fresh.Shown(MenuRun::kGate));
    fresh.Run(1);
    ASSERT_TRUE(fresh.Pref("ConsentSet", v));
    EXPECT_EQ(v, 1);
    EXPECT_EQ(PersonalLoadsFrom(fresh, before), std::vector<bool>(3, true));
    EXPECT_TRUE(zb::LocalAdsOf(fresh.w())->partnerConsent());
}

// The consent component and the menu both ask the service to start; the SDK
// starts once and each format is asked for once, at every start.
TEST(MainMenu, OneSdkStartAndOneLoadPerFormatAtEveryStart) {
    struct Case {
        const char* name;
        int consent; // -1: not answered yet (a first start)
    };
    for (const Case& c :
         {Case{"first start", -1}, Case{"after a decline", 0}, Case{"after an accept", 1}}) {
        SCOPED_TRACE(c.name);
        MenuRun run;
        if (c.consent >= 0) {
            run.Launch();
            // Stores the answer directly, in place of the taps and the gate. The launch below then
            // starts from it on the same data folder.
            run.w().prefs().SetInt("ConsentSet", c.consent);
        }
        run.Launch();
        run.Run(3);
        // The initialize line belongs to no format, so the empty text matches it. The count covers
        // the last launch only, which is why 1 also holds for the cases that launch twice.
        EXPECT_EQ(run.AdCalls("initialize", ""), 1);
        for (const char* format : {"banner", "interstitial", "rewarded"})
            EXPECT_EQ(run.AdCalls("load", format), 1) << format;
    }
}

TEST(MainMenu, TheConsentPanelOpensAndClosesItsPrivacyText) {
    MenuRun run;
    run.Launch();
    run.Tap(kPolicy + "/OkButton");
    run.Tap(kConsent + "/PrivacyButton");
    EXPECT_TRUE(run.Shown("PopupCanvas/PrivacyPanel"));
    run.Tap("PopupCanvas/PrivacyPanel/OkButton");
    EXPECT_FALSE(run.Shown("PopupCanvas/PrivacyPanel"));
    // Reading the text is not an answer, so the question must still be there afterwards.
    EXPECT_TRUE(run.Shown(kConsent));
}

TEST(MainMenu, ExitPopUpFollowsTheHeldBackKey) {
    MenuRun run;
    run.LaunchLater();
    // Sends only the key down event; the key counts as held until ReleaseBack, however many frames
    // go by.
    run.HoldBack();
    run.Step(5);
    EXPECT_TRUE(run.Shown(kExit));
    EXPECT_EQ(run.w().log().Count("Exit Button Pressed"), 1) << "opens once while held";

    // No with the key still held: seen closed for the frame of the tap, open
    // again on the next one.
    run.Tap(kExit + "/NoButton");
    EXPECT_FALSE(run.Shown(kExit));
    run.Step();
    EXPECT_TRUE(run.Shown(kExit));
    EXPECT_EQ(run.w().log().Count("Exit Button Pressed"), 2);
    // The key has to go up before No is tapped, or the pop-up would open again as it did above.
    // The three steps afterwards give it the chance to.
    run.ReleaseBack();
    run.Tap(kExit + "/NoButton");
    run.Step(3);
    EXPECT_FALSE(run.Shown(kExit));

    PressBack(run);
    run.Tap(kExit + "/YesButton");
    EXPECT_TRUE(run.w().app().quitRequested());
    EXPECT_EQ(run.Reports("MainMenu", "QuitedGame", "Quit Game From Main Menu"), 1);
}

// A panel takes the back key while it is open and gives it back when it
// closes, whatever the exit pop-up's own guard says.
TEST(MainMenu, TheBackKeyWaitsWhileTheSettingsPanelIsOpen) {
    MenuRun run;
    run.LaunchLater();
    run.Tap("SettingsCanvas/SettingsButton");
    ASSERT_TRUE(run.Shown("SettingsCanvas/SettingPanel"));
    PressBack(run);
    EXPECT_FALSE(run.Shown(kExit));
    run.Tap("SettingsCanvas/SettingPanel/CloseButton");
    // Closing the panel must leave game time running at normal speed.
    EXPECT_EQ(run.w().time().timeScale(), 1.0f);
    PressBack(run);
    EXPECT_TRUE(run.Shown(kExit));
}

TEST(MainMenu, RateOpensTheStorePageOnTheConfiguredHost) {
    struct Case {
        const char* host; // nullptr: no setting
        const char* opened;
    };
    // The first two cases show the default host and a configured one, whose port stays in the
    // link. The others must fall back to the default.
    const Case cases[] = {
        {nullptr, "https://play.google.com/store/apps/details?id=com.Pebblecrest.zunderbay"},
        {"store.example.org:8443",
         "https://store.example.org:8443/store/apps/details?id=com.Pebblecrest.zunderbay"},
        // Not a host name: the default keeps the link on the store.
        {"evil.example/x?",
         "https://play.google.com/store/apps/details?id=com.Pebblecrest.zunderbay"},
        {"user@evil.example",
         "https://play.google.com/store/apps/details?id=com.Pebblecrest.zunderbay"},
        {"", "https://play.google.com/store/apps/details?id=com.Pebblecrest.zunderbay"},
    };
    for (const Case& c : cases) {
        MenuRun run;
        run.LaunchLater();
        // A null host leaves the setting untouched. It is set after the launch and still takes
        // effect, so it has to be read no earlier than the tap.
        if (c.host) run.w().settings().Set("storeHost", c.host);
        run.Tap("MenuCanvas/RateButton");
        EXPECT_TRUE(run.Playing("Click"));
        // The click sounds at the tap, but the page opens only after the parental gate is passed.
        run.PassGate();
        // Stops the test unless exactly one page was opened, which also keeps the index below in
        // range.
        ASSERT_EQ(run.w().app().openedUrls().size(), 1u);
        EXPECT_EQ(run.w().app().openedUrls()[0], c.opened);
    }
}

} // namespace zbtest
