#pragma once
// A headless world for game tests: an EngineWorld with every component type
// of the game, and the game's process-wide state at its launch values before
// and after.
#include "game/register_game.h"
#include "support/engine_world.h"

namespace zbtest {

class TestWorld : public EngineWorld {
public:
    explicit TestWorld(TestWorldOptions opts = {})
        : EngineWorld(Fresh(std::move(opts)), &RegisterGameTypes) {}
    ~TestWorld() { ResetGameStatics(); }

private:
    static TestWorldOptions Fresh(TestWorldOptions opts) {
        ResetGameStatics();
        return opts;
    }
};

} // namespace zbtest
