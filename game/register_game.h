#pragma once
// Registers every component type of the game (and the engine's), and resets
// the game's process-wide state to its values at launch.
namespace zb {
class Registry;
}

void RegisterGameTypes(zb::Registry& registry);
void ResetGameStatics();

// Each module registers its own types next to its classes.
void RegisterServicesTypes(zb::Registry& registry);
void RegisterGameplayTypes(zb::Registry& registry);
void RegisterMenusTypes(zb::Registry& registry);
void RegisterAdsTypes(zb::Registry& registry);
void ResetServicesStatics();
void ResetGameplayStatics();
void ResetMenusStatics();
void ResetAdsStatics();
