/*
 * Hands one registry to each component type of the ads module; GameManager is not a component and
 * so has no line here.
 */
#include "ads/register_ads.h"

#include "ads/ads_calling_script.h"
#include "ads/ads_test_panel_opener.h"
#include "ads/game_manager.h"
#include "ads/mob_ads_network.h"
#include "platform/core/registry.h"

void RegisterAdsTypes(zb::Registry& registry) {
    MobAdsNetwork::Register(registry);
    AdsCallingScript::Register(registry);
    AdsTestPanelOpener::Register(registry);
}
