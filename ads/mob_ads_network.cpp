/*
 * Runs the life of the ad service, the consent answer and the banner. Awake settles which
 * component is the service by storing its id in the game state, and `instance` resolves that id
 * for everyone else. InitializeAds starts the SDK, and its completion loads the formats in use;
 * after that, SDK events come back through Bind, and Update starts the retries that failed loads
 * have left. Consent is read from the preferences whenever a request is built, so a changed answer
 * reaches ads already loaded only by loading them again.
 */
#include "ads/mob_ads_network.h"

#include "ads/mob_ads_bind.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/time/time.h"
#include "services/game_state.h"

// Gives nullptr when the stored id no longer resolves to a component, as before the first Awake or
// after the service has been destroyed.
MobAdsNetwork* MobAdsNetwork::instance(zb::World& world) {
    return world.Resolve<MobAdsNetwork>(GameState::Of(world).mobAdsNetwork);
}

// May return nullptr, which callers take as ads being off. The flag keeps the log to one line,
// since every load and consent answer comes through here.
zb::AdsSdk* MobAdsNetwork::Sdk() {
    zb::AdsSdk* sdk = world().ads();
    if (!sdk && !noSdkLogged_) {
        noSdkLogged_ = true;
        world().log().Info("No ad SDK: ads are off");
    }
    return sdk;
}

void MobAdsNetwork::Awake() {
    if (!instance(world())) {
        object().MarkDontDestroyOnLoad();
        // Stored in Awake so that a copy created later finds the service and takes the other
        // branch.
        GameState::Of(world()).mobAdsNetwork = id();
    } else {
        world().Destroy(object());
    }
}

void MobAdsNetwork::Start() {
    // The check below only writes to the log. It is skipped once the surviving service is
    // initialised, so a copy met in a later scene does not repeat it.
    if (MobAdsNetwork* first = instance(world()); first && first->initialized) return;
    if (PackageName.empty())
        world().log().Error("Enter a valid package name in inspector view!");
    else
        world().log().Info("Package Name IS :" + PackageName);
}

void MobAdsNetwork::Update() {
    const double now = world().time().unscaledTime();
    // TakeDue clears the due time, so one failure leads to one retry. The interstitial moves on to
    // the next unit, while the rewarded ad asks for the same unit again.
    if (interstitialRetry_.TakeDue(now)) LoadInterstitial();
    if (rewardedRetry_.TakeDue(now)) CreateAndLoadRewardedAd();
}

void MobAdsNetwork::OnDestroy() {
    // The ads belong to the surviving service; they go with it (at the end
    // of the run), so that nothing stays on screen without an owner.
    // By id: a component being destroyed no longer resolves.
    zb::ComponentId& survivor = GameState::Of(world()).mobAdsNetwork;
    // A copy destroyed by Awake stops here, leaving the survivor's id and ads alone.
    if (survivor != id()) return;
    // With the id cleared, `instance` finds nothing, and a service created later can take the
    // place.
    survivor = {};
    DropAds();
}

bool MobAdsNetwork::PartnerConsent() {
    zb::Prefs& prefs = world().prefs();
    // A question not yet answered counts as no; only a stored 1 is consent.
    return prefs.HasKey("ConsentSet") && prefs.GetInt("ConsentSet") == 1;
}

// Once per run: callers ask at every menu start and after every consent
// answer, and a second start of the SDK would load every format again and
// throw the first ads away.
void MobAdsNetwork::InitializeAds() {
    // `initializing_` covers the time between the request and its completion, when `initialized`
    // is still false.
    if (initialized || initializing_) return;
    zb::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    // Set only once an SDK is there, so that a call made without one can be repeated. It comes
    // before Initialize because the completion handler clears it.
    initializing_ = true;
    sdk->SetPartnerConsent(PartnerConsent());
    sdk->Initialize(Bind(&MobAdsNetwork::HandleInitializationComplete));
}

void MobAdsNetwork::SetConsent(int consent) {
    // The answer is stored first, because both calls below read it from the preferences. On a
    // first answer ApplyConsent stops before its reloads and InitializeAds starts the SDK; on a
    // later one ApplyConsent does the reloads and InitializeAds returns at once.
    world().prefs().SetInt("ConsentSet", consent);
    ApplyConsent();
    InitializeAds();
}

void MobAdsNetwork::ApplyConsent() {
    zb::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    sdk->SetPartnerConsent(PartnerConsent());
    // Before initialisation completes nothing has been asked for yet; the
    // first loads will read the answer.
    if (!initialized) return;
    if (bannerUsed) loadBanner();
    // Asks again for the unit the rotation stands at, without a step forward. An empty list is
    // tested here because LoadInterstitial would log an error for it at every answer.
    if (intersitialUsed && !InterstitialIds.empty())
        LoadInterstitial(interstitialCounter < 0 ? 0 : interstitialCounter);
    if (rewardedAdUsed) {
        // Cuts the old ad off before it is replaced, so that it reports nothing more to the
        // handlers.
        RemoveRewardedEvents();
        CreateAndLoadRewardedAd();
    }
}

void MobAdsNetwork::HandleInitializationComplete(const zb::AdInitStatus&) {
    // Only the first completion loads the formats.
    if (initialized) return;
    initialized = true;
    initializing_ = false;
    if (intersitialUsed) LoadInterstitial(0);
    if (bannerUsed) loadBanner();
    if (rewardedAdUsed) CreateAndLoadRewardedAd();
    // Records the unit 0 loaded above, so the rotation goes on to unit 1, or back to 0 when there
    // is only one.
    interstitialCounter = 0;
    if (zb::AdsSdk* sdk = Sdk()) sdk->SetPauseAppWhileShowing(true);
}

zb::AdRequest MobAdsNetwork::CreateAdRequest() {
    zb::AdRequest request;
    request.AddKeyword("game");
    // The players are small children: every request says so.
    request.TagForChildDirectedTreatment(true);
    // A stored 1 leaves the extra out and a stored 0 adds it. This is read per request, which is
    // why ApplyConsent has to load the ads again.
    if (world().prefs().GetInt("ConsentSet") != 1) request.AddExtra("npa", "1");
    return request;
}

void MobAdsNetwork::RateUs() {
    // The market scheme is handled by the store app on Android.
    world().app().OpenURL("market://details?id=" + PackageName);
}

// ------------------------------------------------------------------ banner

void MobAdsNetwork::loadBanner() {
    zb::AdsSdk* sdk = Sdk();
    if (!sdk) return;
    // The old banner goes before the new one is created, so that two never share the top of the
    // screen.
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
    bannerView = sdk->CreateBanner(BannerID, zb::AdSize::SmartBanner, zb::AdPosition::Top);
    zb::AdEvents events;
    events.loaded = Bind(&MobAdsNetwork::HandleAdLoaded);
    events.failedToLoad = Bind(&MobAdsNetwork::HandleAdFailedToLoad);
    events.opening = Bind(&MobAdsNetwork::HandleAdOpened);
    events.closed = Bind(&MobAdsNetwork::HandleAdClosed);
    events.leftApplication = Bind(&MobAdsNetwork::HandleAdLeftApplication);
    bannerView->Subscribe(std::move(events));
    // Hidden before the load, so that a reload after a consent answer does not bring back a banner
    // that was put away.
    if (bannerHidden_) bannerView->Hide();
    bannerView->Load(CreateAdRequest());
}

void MobAdsNetwork::showBanner() {
    if (!bannerView) return;
    bannerHidden_ = false;
    bannerView->Show();
}

void MobAdsNetwork::HideBanner() {
    // Without a banner the request is dropped, not remembered: bannerHidden_ keeps its value, and
    // a banner loaded later follows that value.
    if (!bannerView) return;
    bannerHidden_ = true;
    bannerView->Hide();
}

void MobAdsNetwork::HandleAdLoaded() {
    world().log().Info("HandleAdLoaded event received");
}

void MobAdsNetwork::HandleAdFailedToLoad(const std::string& message) {
    world().log().Info("HandleFailedToReceiveAd event received with message: " + message);
}

void MobAdsNetwork::HandleAdOpened() {
    world().log().Info("HandleAdOpened event received");
}

void MobAdsNetwork::HandleAdClosed() {
    world().log().Info("HandleAdClosed event received");
}

void MobAdsNetwork::HandleAdLeftApplication() {
    world().log().Info("HandleAdLeftApplication event received");
}

// ------------------------------------------------------------ registration

void MobAdsNetwork::Register(zb::Registry& registry) {
    // The fields listed are the settings; the state of the run, such as `initialized` and
    // interstitialCounter, is left out.
    registry.Add<MobAdsNetwork>("MobAdsNetwork")
        .Field("BannerID", &MobAdsNetwork::BannerID)
        .Field("RewardedVideoId", &MobAdsNetwork::RewardedVideoId)
        .Field("PackageName", &MobAdsNetwork::PackageName)
        .Field("InterstitialIds", &MobAdsNetwork::InterstitialIds)
        .Field("bannerUsed", &MobAdsNetwork::bannerUsed)
        .Field("intersitialUsed", &MobAdsNetwork::intersitialUsed)
        .Field("rewardedAdUsed", &MobAdsNetwork::rewardedAdUsed)
        .Method("InitializeAds", &MobAdsNetwork::InitializeAds)
        .Method("showBanner", &MobAdsNetwork::showBanner)
        .Method("HideBanner", &MobAdsNetwork::HideBanner)
        .Method("ShowInterstitial", &MobAdsNetwork::ShowInterstitial)
        .Method("RateUs", &MobAdsNetwork::RateUs);
}

// The banner and the interstitial are told to go before their objects are deleted; the rewarded ad
// is only deleted.
void MobAdsNetwork::DropAds() {
    if (bannerView) bannerView->Destroy();
    if (interstitial) interstitial->Destroy();
    bannerView.reset();
    interstitial.reset();
    rewardedAd.reset();
}
