// The loading screen between scenes: its 4 s timeline, the interstitial at
// half-way when one is due, the music switch and the banner.
#include "menus/menu_harness.h"
#include "platform/render/image.h"

namespace zbtest {
namespace {

// How full the loading bar is, from 0 to 1. It can be read only while the loading scene is up,
// since Get fails the test when the path is missing.
float Bar(MenuRun& run) {
    return run.Get("LoadingCanvas/BarFill").GetComponent<zb::Image>()->fillAmount;
}

} // namespace

TEST(LoadingScreen, PlayFillsTheBarSwitchesToTheGameTrackAndHidesTheBanner) {
    MenuRun run;
    run.LaunchLater();
    ASSERT_TRUE(run.MenuMusic());
    // Taken before the tap, so the later check counts just the show that the loading screen adds,
    // whatever the menu has asked for.
    const int bannerShows = run.AdCalls("show", "banner");
    run.Tap("MenuCanvas/PlayButton");
    run.Step();
    ASSERT_EQ(run.scene(), 1);

    EXPECT_LT(Bar(run), 0.02f);
    EXPECT_TRUE(run.Shown("LoadingCanvas/Loading"));
    EXPECT_FALSE(run.Shown("LoadingCanvas/LoadingAd"));
    EXPECT_EQ(run.AdCalls("show", "banner"), bannerShows + 1);
    EXPECT_FALSE(run.Playing("Playbtn")) << "effects stop on the way";

    // 2 s of the 4 s timeline give 0.5. The tolerance of 0.02 is 0.08 s, which covers the few
    // frames already spent on the tap and the step.
    run.Run(2);
    EXPECT_NEAR(Bar(run), 0.5f, 0.02f);
    EXPECT_EQ(run.AdCalls("show", "interstitial"), 0) << "not due on the first pass";
    EXPECT_TRUE(run.MenuMusic());

    run.Run(2);
    EXPECT_EQ(run.scene(), 2);
    EXPECT_TRUE(run.GameMusic());
    EXPECT_FALSE(run.MenuMusic());
    EXPECT_FALSE(zb::AdOverlayOf(run.w()).bannerShown);
    // A pass without an interstitial is counted, which brings a later one closer to being due.
    EXPECT_EQ(GameState::Of(run.w()).sceneCounter, 1);
}

TEST(LoadingScreen, ADueInterstitialIsAskedForAtHalfWay) {
    struct Case {
        bool online;
        const char* visuals;
        int shown;
    };
    const Case cases[] = {{true, "LoadingCanvas/LoadingAd", 1},
                          {false, "LoadingCanvas/Loading", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.online ? "online" : "offline");
        MenuRun run;
        run.LaunchLater(c.online);
        // At its maximum the counter makes this pass due, without playing the passes that lead up
        // to it.
        GameState::Of(run.w()).sceneCounter = GameState::Of(run.w()).maxSceneCounter;
        run.Tap("MenuCanvas/PlayButton");
        run.Step();
        EXPECT_TRUE(run.Shown(c.visuals));
        EXPECT_TRUE(GameState::Of(run.w()).showAds);

        // 1.9 s and then 0.2 s bracket the half-way point at 2 s: nothing may happen before it,
        // and the request must come once it is crossed.
        run.Run(1.9);
        EXPECT_FALSE(run.w().log().Contains("loading..."));
        EXPECT_EQ(run.AdCalls("show", "interstitial"), 0);
        run.Run(0.2);
        EXPECT_EQ(run.w().log().Count("loading..."), 1);
        EXPECT_FALSE(GameState::Of(run.w()).showAds);
        EXPECT_EQ(run.AdCalls("show", "interstitial"), c.shown);
        // The due pass is used up offline too, so the count starts again although no ad was shown.
        EXPECT_EQ(GameState::Of(run.w()).sceneCounter, 0);
        run.Run(2);
        EXPECT_EQ(run.scene(), 2);
    }
}

TEST(LoadingScreen, ThirdCountedPassAsksForAnInterstitial) {
    MenuRun run;
    run.LaunchLater();
    for (int pass = 1; pass <= 3; ++pass) {
        // sceneInd names the scene that the loading screen, build index 1, leads to. Setting it
        // here repeats the pass without any buttons.
        GameState::Of(run.w()).sceneInd = 2;
        run.w().scenes().LoadScene(1);
        run.Run(4.2);
        EXPECT_EQ(run.scene(), 2);
        // The journal covers the whole run, so the expected totals after the three passes are 0, 0
        // and 1.
        EXPECT_EQ(run.AdCalls("show", "interstitial"), pass == 3 ? 1 : 0) << "pass " << pass;
        run.WaitForAds();
    }
}

TEST(LoadingScreen, ABackwardPassToTheMenuSwitchesTheMusicBackAndKeepsTheBanner) {
    MenuRun run;
    run.LaunchLater();
    run.Tap("MenuCanvas/PlayButton");
    run.Run(4.2);
    ASSERT_TRUE(run.GameMusic());
    // The same loading scene serves both directions; a target of 0 leads it back to the menu.
    GameState::Of(run.w()).sceneInd = 0;
    run.w().scenes().LoadScene(1);
    run.Run(4.2);
    EXPECT_EQ(run.scene(), 0);
    EXPECT_TRUE(run.MenuMusic());
    EXPECT_FALSE(run.GameMusic());
    EXPECT_TRUE(zb::AdOverlayOf(run.w()).bannerShown);
}

} // namespace zbtest
