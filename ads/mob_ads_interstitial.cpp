// The interstitial rotation over InterstitialIds and its handlers.
#include "ads/mob_ads_bind.h"
#include "ads/mob_ads_network.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/time/time.h"

// Replaces the current interstitial with one for unit `id` and starts its load. The rotation's
// counter is not changed here, so a caller that picks a unit itself has to keep the counter in
// step.
void MobAdsNetwork::LoadInterstitial(int id) {
    // An empty list would send the rotation round for ever: interstitials
    // are simply off then.
    if (InterstitialIds.empty()) {
        world().log().Error("No interstitial ad units set: interstitials are off");
        return;
    }
    // With three units an `id` of 3 lands here; the overload without arguments steps the counter,
    // wraps it into the list and calls back with a valid index.
    if (id < 0 || id >= static_cast<int>(InterstitialIds.size())) {
        LoadInterstitial();
        return;
    }
    zb::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    // A retry left waiting would fall due later and throw away the ad being loaded now.
    interstitialRetry_.Cancel();
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
    // The ad just dropped may have been on screen, since consent can be applied at any time; play
    // must not wait for its closed event.
    interstitialHold_.End();
    interstitial = sdk->CreateInterstitial(InterstitialIds[static_cast<size_t>(id)]);
    zb::AdEvents events;
    events.loaded = Bind(&MobAdsNetwork::HandleInterstitialLoaded);
    events.failedToLoad = Bind(&MobAdsNetwork::HandleInterstitialFailedToLoad);
    events.opening = Bind(&MobAdsNetwork::HandleInterstitialOpened);
    events.closed = Bind(&MobAdsNetwork::HandleInterstitialClosed);
    events.leftApplication = Bind(&MobAdsNetwork::HandleInterstitialLeftApplication);
    // Subscribed before Load, so that an event raised during the load finds its handler.
    interstitial->Subscribe(std::move(events));
    interstitial->Load(CreateAdRequest());
}

void MobAdsNetwork::LoadInterstitial() {
    // With three units the counter goes 0, 1, 2, 0; from its starting value of -1 the first step
    // gives 0.
    ++interstitialCounter;
    if (interstitialCounter >= static_cast<int>(InterstitialIds.size())) interstitialCounter = 0;
    LoadInterstitial(interstitialCounter);
}

void MobAdsNetwork::ShowInterstitial() {
    // Does nothing when no ad is ready, and starts no load: the next one comes from the closed
    // handler or from the retry.
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
}

void MobAdsNetwork::HandleInterstitialLoaded() {
    world().log().Info("HandleInterstitialLoaded event received");
    interstitialRetry_.Loaded();
}

// The next unit is tried after a wait that grows with every failure in a row:
// offline, an immediate retry would ask again on every frame.
void MobAdsNetwork::HandleInterstitialFailedToLoad(const std::string& message) {
    world().log().Info("HandleInterstitialFailedToLoad event received with message: " + message);
    // The failed object stays in place, cut off from the handlers, until the retry replaces it.
    if (interstitial) interstitial->Unsubscribe();
    // Uses the same unscaled clock that Update compares with. A first failure at 10 s is due at 11
    // s; if that retry fails at 11.5 s, the next is due at 13.5 s.
    interstitialRetry_.Failed(world().time().unscaledTime());
}

void MobAdsNetwork::HandleInterstitialOpened() {
    world().log().Info("HandleInterstitialOpened event received");
    interstitialHold_ = world().modal().Hold("interstitial ad");
}

void MobAdsNetwork::HandleInterstitialClosed() {
    world().log().Info("HandleInterstitialClosed event received");
    // Ended here rather than left to the reload, which returns early when there is no SDK.
    interstitialHold_.End();
    if (interstitial) interstitial->Unsubscribe();
    LoadInterstitial();
}

void MobAdsNetwork::HandleInterstitialLeftApplication() {
    world().log().Info("HandleInterstitialLeftApplication event received");
}
