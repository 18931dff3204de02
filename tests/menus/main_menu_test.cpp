// The main menu as a player meets it: the first start with its privacy
// notice, later starts, the intro, the buttons, the exit pop-up and consent.
#include "menus/menu_harness.h"
#include "platform/render/button.h"
#include "platform/services/application.h"
#include "platform/services/settings.h"
#include "platform/time/time.h"

namespace zbtest {
namespace {

const std::string kPolicy = "PopupCanvas/PrivacyPolicyPanel";
const std::string kConsent = "PopupCanvas/ConsentPanel";
const std::string kExit = "PopupCanvas/ExitPopUp";
const std::string kPlay = "MenuCanvas/PlayButton";
const std::string kPrivacyBtn = "MenuCanvas/PrivacyButton";

int FirstRunReports(MenuRun& run) {
    return run.Reports("MainMenu", "EnterInGame", "First Time Enter in Game");
}

// Holds the back key for one frame and lets it go.
void PressBack(MenuRun& run) {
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
    int v = 0;
    ASSERT_TRUE(run.Pref("AdsPopUp", v));
    EXPECT_EQ(v, 1);
    EXPECT_FALSE(run.Pref("ConsentSet", v)) << "no answer is assumed";
    run.Run(3);
    PressBack(run);
    EXPECT_FALSE(run.Shown(kExit)) << "the back key is dead while the notice is open";

    run.Tap(kPolicy + "/OkButton");
    EXPECT_FALSE(run.Shown(kPolicy));
    PressBack(run);
    EXPECT_TRUE(run.Shown(kExit));
    EXPECT_EQ(FirstRunReports(run), 1);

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
    run.Tap(kConsent + "/AcceptButton");
    // 2.4 s of intro; the taps above took four frames of it.
    run.Run(2.2);
    run.Tap(kPlay);
    EXPECT_EQ(run.scene(), 0);
    EXPECT_FALSE(run.Playing("Playbtn"));

    run.Run(0.2);
    run.Tap(kPlay);
    EXPECT_TRUE(run.Playing("Playbtn"));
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
    run.Tap(kConsent + "/AcceptButton");
    run.Run(3);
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
    run.Tap(kConsent + "/AcceptButton");
    run.Run(3);
    PressBack(run);
    ASSERT_TRUE(run.Shown(kExit));

    run.Tap(kPrivacyBtn);
    EXPECT_TRUE(run.Shown(kPolicy));
    EXPECT_FALSE(run.Shown(kExit));
    EXPECT_FALSE(run.Shown(kExit + "/Dim"));
    PressBack(run);
    EXPECT_FALSE(run.Shown(kExit));

    run.Tap(kPolicy + "/OkButton");
    EXPECT_FALSE(run.Shown(kPolicy));
    PressBack(run);
    EXPECT_TRUE(run.Shown(kExit));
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
    EXPECT_FALSE(run.Pref("ConsentSet", v));
}

TEST(MainMenu, DecliningConsentStoresZeroAndLaterStartsKeepIt) {
    MenuRun run;
    run.Launch();
    EXPECT_TRUE(run.Shown(kConsent));
    run.Tap(kPolicy + "/OkButton");
    run.Tap(kConsent + "/DeclineButton");
    EXPECT_FALSE(run.Shown(kConsent));
    int v = -1;
    ASSERT_TRUE(run.Pref("ConsentSet", v));
    EXPECT_EQ(v, 0);

    run.Launch();
    EXPECT_FALSE(run.Shown(kConsent)) << "asked only once";
    ASSERT_TRUE(run.Pref("ConsentSet", v));
    EXPECT_EQ(v, 0) << "a parent's decline is not overwritten by the next start";
}

TEST(MainMenu, TheConsentPanelOpensAndClosesItsPrivacyText) {
    MenuRun run;
    run.Launch();
    run.Tap(kPolicy + "/OkButton");
    run.Tap(kConsent + "/PrivacyButton");
    EXPECT_TRUE(run.Shown("PopupCanvas/PrivacyPanel"));
    run.Tap("PopupCanvas/PrivacyPanel/OkButton");
    EXPECT_FALSE(run.Shown("PopupCanvas/PrivacyPanel"));
    EXPECT_TRUE(run.Shown(kConsent));
}

TEST(MainMenu, ExitPopUpFollowsTheHeldBackKey) {
    MenuRun run;
    run.LaunchLater();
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
    EXPECT_EQ(run.w().time().timeScale(), 1.0f);
    PressBack(run);
    EXPECT_TRUE(run.Shown(kExit));
}

TEST(MainMenu, RateOpensTheStorePageOnTheConfiguredHost) {
    struct Case {
        const char* host; // nullptr: no setting
        const char* opened;
    };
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
        if (c.host) run.w().settings().Set("storeHost", c.host);
        run.Tap("MenuCanvas/RateButton");
        EXPECT_TRUE(run.Playing("Click"));
        run.PassGate();
        ASSERT_EQ(run.w().app().openedUrls().size(), 1u);
        EXPECT_EQ(run.w().app().openedUrls()[0], c.opened);
    }
}

} // namespace zbtest
