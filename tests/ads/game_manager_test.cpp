// The ad frequency counter: every third counted loading-screen pass asks for
// an interstitial.
#include "ads/game_manager.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

TEST(GameManagerCounter, EveryThirdCountedPassRaisesShowAds) {
    zbtest::TestWorld t; // a fresh game state
    EXPECT_TRUE(GameState::Of(t.w()).stopEscacpe);
    GameManager gm = GameManager::Instance(t.w());
    std::string raised;
    for (int pass = 1; pass <= 9; ++pass) {
        gm.ShowAdsOnScene();
        raised += GameState::Of(t.w()).showAds ? 'Y' : '.';
        if (GameState::Of(t.w()).showAds) {
            EXPECT_EQ(GameState::Of(t.w()).sceneCounter, 0);
        }
        GameState::Of(t.w()).showAds = false; // the loading screen clears it
    }
    EXPECT_EQ(raised, "..Y..Y..Y");
}

} // namespace
