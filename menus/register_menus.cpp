#include "game/register_game.h"
#include "platform/core/registry.h"

void RegisterMenusTypes(zb::Registry& registry) { (void)registry; }

void ResetMenusStatics() {}
