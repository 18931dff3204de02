/*
 * Hands one registry to each module in turn, the engine's types first, then services, gameplay,
 * menus and ads.
 */
#include "game/register_game.h"

#include "ads/register_ads.h"
#include "gameplay/register_gameplay.h"
#include "menus/register_menus.h"
#include "platform/engine_types.h"
#include "services/register_services.h"

void RegisterGameTypes(zb::Registry& registry) {
    zb::RegisterEngineTypes(registry);
    RegisterServicesTypes(registry);
    RegisterGameplayTypes(registry);
    RegisterMenusTypes(registry);
    RegisterAdsTypes(registry);
}
