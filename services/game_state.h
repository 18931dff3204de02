#pragma once
// What the game keeps across scenes, owned by the world: a fresh world
// starts from the values at launch. Every module reaches it through
// `GameState::Of(world())`, so no module needs another's class for it.
//
// The names are the ones each value had on its class: `selectedAnimal`
// (SelectionManager), `sceneInd` (LoadingScene), `iterationCounter`
// (RateUsScript), `completedTask` (Collision_Teeth), and the ad counters and
// flags of GameManager.
#include "platform/core/handle.h"
#include "platform/core/modal.h"
#include "platform/core/world.h"

class GameState {
public:
    explicit GameState(zb::World& world) : world_(&world) {}
    static GameState& Of(zb::World& world) { return world.slot<GameState>(); }

    // The input lock: some modal hold lives (a panel, a pop-up, the gate, a
    // tool's scripted work). Read only; take a hold to lock.
    bool isDrag() const { return world_->modal().locked(); }

    // Index of the chosen patient in the treatment scene's `Animals`.
    int selectedAnimal = 0;
    // Build index the loading screen loads next.
    int sceneInd = 0;
    // Counted starts left before the counter-based rate-us pop-up shows.
    int iterationCounter = 2;
    // Pieces placed in the current tray stage or puzzle board.
    int completedTask = 0;

    // Counted loading-screen passes since the last interstitial request.
    int sceneCounter = 0;
    // The counter value at which the next counted pass asks for an interstitial.
    int maxSceneCounter = 2;
    // An interstitial is due at the current loading screen.
    bool showAds = false;
    // The current loading screen was reached with the settings' home button.
    bool homeBtn = false;
    // While set (and no hold has taken the back key), the back key opens the
    // exit pop-up.
    bool stopEscacpe = true;

    // The surviving services; resolve them with `AudioManager::instance()`
    // and `MobAdsNetwork::instance()`.
    zb::ComponentId audioManager;
    zb::ComponentId mobAdsNetwork;

private:
    zb::World* world_;
};
