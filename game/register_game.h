#pragma once
// Registers every component type of the game (and the engine's).
namespace zb {
class Registry;
}

void RegisterGameTypes(zb::Registry& registry);
