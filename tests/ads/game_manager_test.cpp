// The ad frequency counter: every third counted loading-screen pass asks for
// an interstitial.
#include "ads/game_manager.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

TEST(GameManagerCounter, EveryThirdCountedPassRaisesShowAds) {
    zbtest::TestWorld t; // statics at their launch values
    EXPECT_TRUE(GameManager::stopEscacpe);
    GameManager& gm = GameManager::Instance();
    EXPECT_EQ(&gm, &GameManager::Instance());
    std::string raised;
    for (int pass = 1; pass <= 9; ++pass) {
        gm.ShowAdsOnScene();
        raised += GameManager::showAds ? 'Y' : '.';
        if (GameManager::showAds) {
            EXPECT_EQ(GameManager::sceneCounter, 0);
        }
        GameManager::showAds = false; // the loading screen clears it
    }
    EXPECT_EQ(raised, "..Y..Y..Y");
}

} // namespace
