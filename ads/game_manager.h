#pragma once
// The ad frequency: counts the passes through the loading screen and raises
// `showAds` on every third one. Its counters and flags are the game state's
// (services/game_state.h), so they live as long as the world.
namespace zb {
class World;
}

class GameState;

class GameManager {
public:
    static GameManager Instance(zb::World& world);
    // Called by the loading screen at the start of every pass that did not
    // come from the home button.
    void ShowAdsOnScene();

private:
    explicit GameManager(GameState& state) : state_(&state) {}
    GameState* state_;
};
