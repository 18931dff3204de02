// The rewarded ad: one object for RewardedVideoId, loaded again after every
// close, failed show and failed load.
#include "ads/mob_ads_bind.h"
#include "ads/mob_ads_network.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/time/time.h"

namespace {

// Runs a copy: the callback may start another show, which replaces it.
void Run(const std::function<void()>& action) {
    // A caller may pass an empty function, and calling an empty std::function throws.
    if (!action) return;
    std::function<void()> copy = action;
    copy();
}

} // namespace

// Makes a new ad for the one rewarded unit and loads it. Without an SDK it returns before touching
// anything, so the previous object stays.
void MobAdsNetwork::CreateAndLoadRewardedAd() {
    zb::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    // A retry still waiting would replace the ad created below while it loads or after it is
    // ready.
    rewardedRetry_.Cancel();
    // The assignment deletes the ad held before, so callers need not reset it themselves.
    rewardedAd = sdk->CreateRewarded(RewardedVideoId);
    zb::RewardedAdEvents events;
    events.loaded = Bind(&MobAdsNetwork::HandleRewardedAdLoaded);
    events.failedToLoad = Bind(&MobAdsNetwork::HandleRewardedAdFailedToLoad);
    events.opening = Bind(&MobAdsNetwork::HandleRewardedAdOpening);
    events.failedToShow = Bind(&MobAdsNetwork::HandleRewardedAdFailedToShow);
    events.earnedReward = Bind(&MobAdsNetwork::OnSuccess);
    events.closed = Bind(&MobAdsNetwork::HandleRewardedAdClosed);
    // Handlers are in place before Load, so that no event of the load is missed.
    rewardedAd->Subscribe(std::move(events));
    rewardedAd->Load(CreateAdRequest());
}

// The object itself stays in rewardedAd until the next load replaces it; only its events are cut.
void MobAdsNetwork::RemoveRewardedEvents() {
    if (rewardedAd) rewardedAd->Unsubscribe();
}

void MobAdsNetwork::ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail) {
    // Stored before any test, because the failure paths below and the later SDK events both run
    // the stored functions. The callbacks of an earlier show are lost at this point.
    successAction = std::move(Success);
    failAction = std::move(Fail);
    if (!rewardedAd) {
        Run(failAction);
        return;
    }
    if (rewardedAd->IsLoaded()) {
        rewardedAd->Show();
    } else {
        // No load is started here: one is under way already, or a retry is waiting in Update.
        Run(failAction);
        world().log().Info("Rewarded ad is not ready yet");
    }
}

void MobAdsNetwork::OnSuccess(const zb::AdReward&) {
    // Play stays held here; the hold is released by the closed event.
    Run(successAction);
}

void MobAdsNetwork::HandleRewardedAdLoaded() {
    world().log().Info("RewardedAdLoaded event received");
    // Only the length of the wait is reset, so the next failure waits 1 s again.
    rewardedRetry_.Loaded();
}

// Loaded again after a wait that grows with every failure in a row.
void MobAdsNetwork::HandleRewardedAdFailedToLoad(const std::string& message) {
    RemoveRewardedEvents();
    // Failures in a row wait 1, 2, 4, 8, 16 and 32 s, then 60 s each time, since 64 is over the
    // limit.
    rewardedRetry_.Failed(world().time().unscaledTime());
    world().log().Info("RewardedAdFailedToLoad event received with message: " + message);
}

void MobAdsNetwork::HandleRewardedAdOpening() {
    world().log().Info("RewardedAdOpening event received");
    // The hold lives in a member because a different event, closed or failed to show, has to end
    // it.
    rewardedHold_ = world().modal().Hold("rewarded ad");
}

void MobAdsNetwork::HandleRewardedAdFailedToShow(const std::string& message) {
    // Released before the callback, so that the caller's code runs with this hold gone.
    rewardedHold_.End();
    RemoveRewardedEvents();
    Run(failAction);
    CreateAndLoadRewardedAd();
    world().log().Info("RewardedAdFailedToShow event received with message: " + message);
}

void MobAdsNetwork::HandleRewardedAdClosed() {
    // The load below does not end the hold, so it has to end here or play would stay stopped.
    rewardedHold_.End();
    RemoveRewardedEvents();
    CreateAndLoadRewardedAd();
    world().log().Info("RewardedAdClosed event received");
}
