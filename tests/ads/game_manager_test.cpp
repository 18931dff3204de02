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

TEST(GameManagerCounter, ResetRestoresTheLaunchValues) {
    GameManager::sceneCounter = 2;
    GameManager::showAds = GameManager::homeBtn = true;
    GameManager::stopEscacpe = false;
    GameManager::ResetStatics();
    EXPECT_EQ(GameManager::sceneCounter, 0);
    EXPECT_EQ(GameManager::maxSceneCounter, 2);
    EXPECT_FALSE(GameManager::showAds);
    EXPECT_FALSE(GameManager::homeBtn);
    EXPECT_TRUE(GameManager::stopEscacpe);
}

} // namespace
