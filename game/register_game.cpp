/*
 * Passes registration and reset on to the services, gameplay, menus and ads modules in that order,
 * engine types registered first.
 */
#include "game/register_game.h"

#include "platform/engine_types.h"

void RegisterGameTypes(zb::Registry& registry) {
    zb::RegisterEngineTypes(registry);
    RegisterServicesTypes(registry);
    RegisterGameplayTypes(registry);
    RegisterMenusTypes(registry);
    RegisterAdsTypes(registry);
}

void ResetGameStatics() {
    ResetServicesStatics();
    ResetGameplayStatics();
    ResetMenusStatics();
    ResetAdsStatics();
}
