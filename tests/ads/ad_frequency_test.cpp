// The ad frequency seen through the real loading screen: every third counted
// pass asks for an interstitial; a pass from the home button is not counted.
#include "ads/game_manager.h"
#include "ads_fixture.h"
#include "app/session.h"
#include "platform/scene/scene_manager.h"

namespace {

struct LoadingPasses {
    LoadingPasses() : t(Options()) {
        zb::LocalAdsOf(t.w())->KeepJournal(true);
        t.w().prefs().SetInt("IsWeRated", 1); // no rate-us pop-up pausing the game
        t.w().scenes().LoadNow(2);
        MobAdsNetwork::instance(t.w())->InitializeAds();
        t.Run(1.1);
    }
    static zbtest::TestWorldOptions Options() {
        zbtest::TestWorldOptions o = adstest::WithLocalAds();
        o.withCamera = false;
        o.buildList = app::BuildList(zbtest::BuildTreeContent());
        return o;
    }
    // One trip through the loading screen; whether it raised `showAds`.
    bool Pass(int destination, bool home = false) {
        GameState::Of(t.w()).homeBtn = home;
        GameState::Of(t.w()).sceneInd = destination;
        t.w().scenes().LoadScene(1);
        t.Step(2); // the loading screen has started
        const bool raised = GameState::Of(t.w()).showAds;
        t.Run(4.2);
        t.Run(5.2); // any interstitial shown (headless) has closed
        return raised;
    }
    int InterstitialsShown() {
        int n = 0;
        for (const auto& l : zb::LocalAdsOf(t.w())->journal())
            if (l.value("op", "") == "show" && l.value("format", "") == "interstitial") ++n;
        return n;
    }
    zbtest::TestWorld t;
};

TEST(AdFrequency, OnlyTheThirdCountedPassRaisesShowAdsAndAHomePassIsNotCounted) {
    LoadingPasses p;
    EXPECT_FALSE(p.Pass(2));
    EXPECT_EQ(GameState::Of(p.t.w()).sceneCounter, 1);
    EXPECT_FALSE(p.Pass(0, /*home=*/true));
    EXPECT_EQ(GameState::Of(p.t.w()).sceneCounter, 1) << "the home pass did not move the counter";
    EXPECT_EQ(p.InterstitialsShown(), 1) << "it asked for its own interstitial";
    EXPECT_FALSE(p.Pass(2));
    EXPECT_EQ(GameState::Of(p.t.w()).sceneCounter, 2);
    EXPECT_TRUE(p.Pass(2));
    EXPECT_EQ(GameState::Of(p.t.w()).sceneCounter, 0);
    EXPECT_FALSE(GameState::Of(p.t.w()).showAds) << "cleared at half-way";
    EXPECT_EQ(p.InterstitialsShown(), 2);
}

} // namespace
