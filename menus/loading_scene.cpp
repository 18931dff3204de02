/*
 * Runs the loading screen: a bar fills in two halves, then the scene numbered in
 * GameState::sceneInd is loaded. The steps form a chain in which the end of each tween calls the
 * next: Start begins the first half, HalfWay begins the second and asks for an interstitial if one
 * is due, and Full switches the music and loads the scene. Whether an ad is due is read from
 * homeBtn and showAds, at Start for the caption and again at the half, which clears the flag it
 * acts on.
 */
#include "menus/loading_scene.h"

#include "ads/game_manager.h"
#include "ads/mob_ads_network.h"
#include "menus/music_tracks.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/image.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/tween/tweens.h"
#include "services/audio_manager.h"
#include "services/game_state.h"
#include "services/scenes.h"

namespace {

constexpr float kHalfSeconds = 2;

} // namespace

void LoadingScene::Start() {
    // A trip through the settings panel's Home button does not count towards
    // the ad frequency: it asks for its own interstitial.
    const GameState& state = GameState::Of(world());
    if (!state.homeBtn) GameManager::Instance(world()).ShowAdsOnScene();
    if (AudioManager* audio = AudioManager::instance(world())) audio->KillAllSounds();

    // This chooses the caption only: without a connection the plain one is shown, though HalfWay
    // still goes by the two flags alone.
    const bool adComing = world().app().internetReachable && (state.homeBtn || state.showAds);
    if (loadingAd) loadingAd->SetActive(adComing);
    if (loading) loading->SetActive(!adComing);

    FillBarFilling();
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(world())) ads->showBanner();
}

void LoadingScene::FillBarFilling() {
    // Used without a null check, unlike the two captions, because Register marks the bar as
    // required.
    fillBar->fillAmount = 0;
    world()
        .tweens()
        .Fill(*fillBar, 0.5f, kHalfSeconds)
        .SetEase(zb::Ease::Linear)
        .SetLink(*this)
        .OnComplete([this] { HalfWay(); });
}

// Same length and linear ease as the first half, so the bar keeps one speed: 0.5 in 2 seconds, a
// quarter of its length each second.
void LoadingScene::ComplateLoading() {
    world()
        .tweens()
        .Fill(*fillBar, 1, kHalfSeconds)
        .SetEase(zb::Ease::Linear)
        .SetLink(*this)
        .OnComplete([this] { Full(); });
}

void LoadingScene::HalfWay() {
    // Started before any ad is asked for, so the bar goes on to Full even when there is no ads
    // network.
    ComplateLoading();
    MobAdsNetwork* ads = MobAdsNetwork::instance(world());
    GameState& state = GameState::Of(world());
    // The Home button's request comes first: with both flags set, one interstitial is asked for
    // and showAds is left as it was.
    if (state.homeBtn) {
        if (ads) ads->ShowInterstitial();
        state.homeBtn = false;
    } else if (state.showAds) {
        world().log().Info("loading...");
        state.showAds = false;
        if (ads) ads->ShowInterstitial();
    }
}

void LoadingScene::Full() {
    // Only a track that plays is switched: music turned off in the settings
    // stays off across the load.
    const int sceneInd = GameState::Of(world()).sceneInd;
    const bool toMenu = sceneInd == kMainMenuScene;
    // On the way to the menu the game track gives way to the menu track; for any other scene the
    // two change places.
    const int playing = toMenu ? AudioManager::kGameMusic : AudioManager::kMenuMusic;
    const int wanted = toMenu ? AudioManager::kMenuMusic : AudioManager::kGameMusic;
    if (IsMusicPlaying(world(), playing)) {
        MusicSource(world(), playing)->Stop();
        if (zb::AudioSource* next = MusicSource(world(), wanted)) next->Play();
    }
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(world()); !toMenu && ads) ads->HideBanner();
    world().scenes().LoadScene(sceneInd);
}

void LoadingScene::Register(zb::Registry& registry) {
    registry.Add<LoadingScene>("LoadingScene")
        .Field("fillBar", &LoadingScene::fillBar)
        .Required() // the bar is the loading screen
        .Field("loadingAd", &LoadingScene::loadingAd)
        .Field("loading", &LoadingScene::loading);
}
