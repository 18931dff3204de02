#include "game/register_game.h"
#include "platform/core/registry.h"

void RegisterServicesTypes(zb::Registry& registry) { (void)registry; }

void ResetServicesStatics() {}
