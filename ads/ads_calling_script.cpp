/*
 * Turns the test panel's button presses into calls on the ad service, which is looked up again at
 * each press and may be missing. A rewarded ad is the one request with an answer: two callbacks
 * lead back to RewardSuccessfull and RewardFailed, which raise a counter and rewrite its label.
 * The labels are optional, and the counters work without them.
 */
#include "ads/ads_calling_script.h"

#include "ads/mob_ads_network.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/text.h"
#include "platform/services/log.h"

#include <string>

// Returns nullptr after logging an error when no service is alive, so every caller tests the
// result. The pointer is not kept in a member, because the service can be destroyed while the
// panel lives.
MobAdsNetwork* AdsCallingScript::Service() {
    MobAdsNetwork* ads = MobAdsNetwork::instance(world());
    if (!ads) world().log().Error("Ads test panel: no ad service in the game");
    return ads;
}

// The labels are reset even when no service was found. With success at 3 the label reads 0 after
// this call, and the next reward makes it read 4.
void AdsCallingScript::InitializeAds() {
    if (MobAdsNetwork* ads = Service()) ads->InitializeAds();
    // Only the labels start again; the counters keep counting. (One char
    // assigned, not a literal: GCC 12 at -O3 warns, -Wrestrict, about its
    // own inlined copy of a literal over a string.)
    if (successCount) successCount->text.assign(1, '0');
    if (failCOunt) failCOunt->text.assign(1, '0');
}

void AdsCallingScript::ShowIntersitial() {
    if (MobAdsNetwork* ads = Service()) ads->ShowInterstitial();
}

void AdsCallingScript::ShowBanner() {
    if (MobAdsNetwork* ads = Service()) ads->showBanner();
}

void AdsCallingScript::HideBanner() {
    if (MobAdsNetwork* ads = Service()) ads->HideBanner();
}

void AdsCallingScript::ShowRewardedAd() {
    MobAdsNetwork* ads = Service();
    if (!ads) return;
    // The outcome may come after the panel is gone (its scene unloaded).
    zb::World& w = world();
    zb::ComponentId self = id();
    // When no ad is loaded the failure callback runs before this call returns; otherwise an
    // outcome comes later, from an SDK event. The service keeps both callbacks until the next
    // ShowRewardedAd replaces them.
    ads->ShowRewardedAd(
        [&w, self] {
            if (auto* panel = w.Resolve<AdsCallingScript>(self)) panel->RewardSuccessfull();
        },
        [&w, self] {
            if (auto* panel = w.Resolve<AdsCallingScript>(self)) panel->RewardFailed();
        });
}

void AdsCallingScript::RewardSuccessfull() {
    ++success;
    if (successCount) successCount->text = std::to_string(success);
}

void AdsCallingScript::RewardFailed() {
    ++fails;
    if (failCOunt) failCOunt->text = std::to_string(fails);
}

void AdsCallingScript::Register(zb::Registry& registry) {
    // The strings are separate from the C++ names, so renaming a member alone leaves its
    // registered name as it was.
    registry.Add<AdsCallingScript>("AdsCallingScript")
        .Field("success", &AdsCallingScript::success)
        .Field("fails", &AdsCallingScript::fails)
        .Field("successCount", &AdsCallingScript::successCount)
        .Field("failCOunt", &AdsCallingScript::failCOunt)
        .Method("InitializeAds", &AdsCallingScript::InitializeAds)
        .Method("ShowIntersitial", &AdsCallingScript::ShowIntersitial)
        .Method("ShowBanner", &AdsCallingScript::ShowBanner)
        .Method("HideBanner", &AdsCallingScript::HideBanner)
        .Method("ShowRewardedAd", &AdsCallingScript::ShowRewardedAd)
        .Method("RewardSuccessfull", &AdsCallingScript::RewardSuccessfull)
        .Method("RewardFailed", &AdsCallingScript::RewardFailed);
}
