#pragma once
// The ad service: initialises the ad SDK once with the player's consent,
// keeps one banner, one interstitial and one rewarded ad loaded, shows them
// when asked, reloads each full-screen ad after it was shown or failed, and
// logs every SDK event. Interstitial units are used in rotation. The first
// service survives scene loads; a copy met in a later scene destroys itself
// at creation. Everyone reaches it through `instance(world)`.
#include "ads/load_backoff.h"
#include "platform/core/component.h"
#include "platform/core/modal.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/local_ads.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zb {
class Registry;
class World;
} // namespace zb

class MobAdsNetwork : public zb::Component {
public:
    std::string BannerID = zb::kLocalTestBannerUnit;
    std::string RewardedVideoId = zb::kLocalTestRewardedUnit;
    std::string PackageName;
    std::vector<std::string> InterstitialIds;
    // Index of the interstitial unit the rotation loaded last.
    int interstitialCounter = -1;
    // One ad object per format, replaced on every reload; they go with the
    // surviving service.
    std::unique_ptr<zb::BannerAd> bannerView;
    std::unique_ptr<zb::InterstitialAd> interstitial;
    std::unique_ptr<zb::RewardedAd> rewardedAd;
    bool initialized = false;
    // Which formats load when initialisation completes.
    bool bannerUsed = true;
    bool intersitialUsed = true;
    bool rewardedAdUsed = true;
    // The surviving service of this world, or nullptr.
    static MobAdsNetwork* instance(zb::World& world);
    // The caller's callbacks for the rewarded ad being shown.
    std::function<void()> successAction;
    std::function<void()> failAction;

    void Awake() override;
    void Start() override;
    // Runs the retries of failed loads that are due.
    void Update() override;
    void OnDestroy() override;

    // Starts the SDK once per run; later calls do nothing.
    void InitializeAds();
    // Stores a grown-up's answer about personalised ads ("ConsentSet": 1
    // yes, 0 no) and applies it at once, as ApplyConsent does, starting the
    // SDK if it has not started. Any panel that asks the question calls this.
    void SetConsent(int consent);
    // The consent panel's answer, given at any time: the partner network's
    // consent is set again, and once the formats have loaded, every ad asked
    // for before is replaced by one asked for with the answer.
    void ApplyConsent();
    void showBanner();
    void HideBanner();
    void ShowInterstitial();
    // `Success` runs when the player earns the reward; `Fail` when no ad can
    // be shown. Neither runs when the ad is closed before the reward.
    void ShowRewardedAd(std::function<void()> Success, std::function<void()> Fail);
    void RateUs();

    zb::AdRequest CreateAdRequest();
    void loadBanner();
    void LoadInterstitial(int id);
    void LoadInterstitial();
    void CreateAndLoadRewardedAd();
    void RemoveRewardedEvents();

    static void Register(zb::Registry& registry);

private:
    void HandleInitializationComplete(const zb::AdInitStatus& status);

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();

    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void OnSuccess(const zb::AdReward& reward);
    void HandleRewardedAdClosed();

    // Wraps a handler so that an event arriving after this component is gone
    // does nothing.
    template <class... A> std::function<void(A...)> Bind(void (MobAdsNetwork::*handler)(A...));
    zb::AdsSdk* Sdk();
    bool PartnerConsent();
    // Destroys the ad objects (at the end of the run).
    void DropAds();

    bool noSdkLogged_ = false;
    bool initializing_ = false; // asked, not yet complete
    // A full-screen ad on screen holds play until it closes or goes.
    zb::ModalHold interstitialHold_;
    zb::ModalHold rewardedHold_;
    bool bannerHidden_ = false; // a replaced banner stays hidden
    // A failed interstitial or rewarded load is retried at this pace rather
    // than at once (the banner is not reloaded after a failure).
    LoadBackoff interstitialRetry_;
    LoadBackoff rewardedRetry_;
};
