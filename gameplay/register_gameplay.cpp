#include "game/register_game.h"
#include "platform/core/registry.h"

void RegisterGameplayTypes(zb::Registry& registry) { (void)registry; }

void ResetGameplayStatics() {}
