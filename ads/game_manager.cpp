/*
 * Decides when an ad is due by counting calls in the game state; the object itself is only a
 * pointer to that state, so a fresh one per call loses nothing.
 */
#include "ads/game_manager.h"

#include "services/game_state.h"

GameManager GameManager::Instance(zb::World& world) {
    return GameManager(GameState::Of(world));
}

void GameManager::ShowAdsOnScene() {
    GameState& s = *state_;
    // With maxSceneCounter at 2 and a count from 0, two calls raise the count to 1 and 2, and the
    // third sets showAds and starts again from 0. The flag is not lowered here.
    if (s.sceneCounter == s.maxSceneCounter) {
        s.showAds = true;
        s.sceneCounter = 0;
    } else {
        ++s.sceneCounter;
    }
}
