#pragma once
// A headless world for game tests: an EngineWorld with every component type
// of the game. Its game state (services/game_state.h) is the world's own, so
// every test starts from the values at launch.
#include "game/register_game.h"
#include "services/game_state.h"
#include "support/engine_world.h"

namespace zbtest {

class TestWorld : public EngineWorld {
public:
    explicit TestWorld(TestWorldOptions opts = {})
        : EngineWorld(std::move(opts), &RegisterGameTypes) {}
    GameState& state() { return GameState::Of(w()); }
};

} // namespace zbtest
