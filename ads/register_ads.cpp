#include "game/register_game.h"
#include "platform/core/registry.h"

void RegisterAdsTypes(zb::Registry& registry) { (void)registry; }

void ResetAdsStatics() {}
