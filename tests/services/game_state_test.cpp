// The game state is the world's: every world starts from the launch values,
// and nothing one world does is seen by another (two runs in one process,
// tests one after the other).
#include "platform/scene/scene_loader.h"
#include "services/audio_manager.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace {

TEST(GameStateOfTheWorld, EachWorldStartsFromTheLaunchValuesAndKeepsItsOwn) {
    zbtest::TestWorld first;
    GameState& a = first.state();
    EXPECT_EQ(&a, &GameState::Of(first.w())) << "one state per world";
    a.selectedAnimal = 3;
    a.sceneInd = 2;
    a.completedTask = 1;
    a.showAds = true;
    a.stopEscacpe = false;
    zb::SceneLoader::LoadFile(first.w(), ZB_CONTENT_DIR "/scenes/prefabs/audio_manager.json");
    ASSERT_NE(AudioManager::instance(first.w()), nullptr);

    zbtest::TestWorld second;
    const GameState& b = second.state();
    EXPECT_EQ(b.selectedAnimal, 0);
    EXPECT_EQ(b.sceneInd, 0);
    EXPECT_EQ(b.iterationCounter, 2);
    EXPECT_EQ(b.completedTask, 0);
    EXPECT_EQ(b.sceneCounter, 0);
    EXPECT_EQ(b.maxSceneCounter, 2);
    EXPECT_FALSE(b.showAds);
    EXPECT_FALSE(b.homeBtn);
    EXPECT_TRUE(b.stopEscacpe);
    EXPECT_FALSE(b.isDrag());
    EXPECT_EQ(AudioManager::instance(second.w()), nullptr) << "the other world's manager";

    // A hold in one world locks that world only.
    auto hold = first.w().modal().Hold("test");
    EXPECT_TRUE(a.isDrag());
    EXPECT_FALSE(b.isDrag());
    EXPECT_EQ(a.selectedAnimal, 3);
}

} // namespace
