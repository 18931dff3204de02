/*
 * Shows or hides one panel object by switching its active state. Start opens it if either of two
 * settings asks for it, and Open and Close do nothing when no panel is set.
 */
#include "ads/ads_test_panel_opener.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/sdk/local_ads.h"
#include "platform/services/settings.h"

void AdsTestPanelOpener::Start() {
    // This pointer can be null, so it is tested before its settings are read.
    const zb::LocalAdNetwork* ads = zb::LocalAdsOf(world());
    if (world().settings().GetBool("adsTestPanel", false) || (ads && ads->settings().testPanel))
        Open();
}

void AdsTestPanelOpener::Open() {
    if (panel) panel->SetActive(true);
}

void AdsTestPanelOpener::Close() {
    if (panel) panel->SetActive(false);
}

void AdsTestPanelOpener::Register(zb::Registry& registry) {
    registry.Add<AdsTestPanelOpener>("AdsTestPanelOpener")
        .Field("panel", &AdsTestPanelOpener::panel)
        .Method("Open", &AdsTestPanelOpener::Open)
        .Method("Close", &AdsTestPanelOpener::Close);
}
