/*
 * Runs the main menu scene. Awake switches four buttons off, Start sets up screen, camera and
 * input and then plays a two-step intro, and the end of that intro switches the same buttons on.
 * The button handlers ignore a press while GameState reports a drag. Leaving for the game goes
 * through the loading scene with the destination left in GameState, and leaving for the store goes
 * through the parental gate. `stopEscacpe` is false from the moment the policy notice is shown
 * until its OK sets it to true.
 */
#include "menus/main_menu_manager.h"

#include "ads/mob_ads_network.h"
#include "menus/parental_gate.h"
#include "menus/store_page.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/animator.h"
#include "platform/render/button.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/tween/tweens.h"
#include "services/analytics_service.h"
#include "services/audio_manager.h"
#include "services/game_state.h"
#include "services/scenes.h"

namespace {

constexpr float kForcedAspect = 1.7708334f;

// A null object, or one without a Button, is skipped, so the optional fields may stay unwired in
// the scene. Only the component is switched: the object itself stays active.
void SetButtonEnabled(zb::Object* o, bool enabled) {
    if (!o) return;
    if (auto* b = o->GetComponent<zb::Button>()) b->SetEnabled(enabled);
}

void SetAnimatorEnabled(zb::Object* o, bool enabled) {
    if (!o) return;
    if (auto* a = o->GetComponent<zb::Animator>()) a->SetEnabled(enabled);
}

void PlaySound(zb::World& world, const char* name) {
    if (AudioManager* audio = AudioManager::instance(world)) audio->Play(name);
}

} // namespace

// IntroDone walks the same four objects to switch them back on. A button added to this list but
// not to that one would stay dead for good.
void MainMenuManager::Awake() {
    // The buttons stay dead until the intro ends. The settings button comes
    // from the panel that every scene shares and is live elsewhere, so the
    // menu turns it off here rather than in its file.
    for (zb::Object* o : {play, SettinBtn, RateBTN, policyPanel})
        SetButtonEnabled(o, false);
}

void MainMenuManager::Start() {
    world().screen().sleepTimeout = -1;
    if (zb::Camera* cam = world().mainCamera()) cam->aspect = kForcedAspect;
    world().input().multiTouchEnabled = false;

    zb::Prefs& prefs = world().prefs();
    // The presence of the key marks a first start; its value is not read. It is written as the
    // notice opens, not when OK is pressed. Deleting the game data removes it, so the notice then
    // comes up again.
    if (prefs.HasKey("AdsPopUp")) {
        GameState::Of(world()).stopEscacpe = true;
    } else {
        prefs.SetInt("AdsPopUp", 1);
        if (playPolicyPanel) playPolicyPanel->SetActive(true);
        GameState::Of(world()).stopEscacpe = false;
        AnalyticsService::EventReport(world(), analyticsScenes::MainMenu,
                                      analyticsGameEvents::EnterInGame, "First Time Enter in Game");
    }

    zb::Tweens& tweens = world().tweens();
    // The second move starts from the first one's completion, so the buttons wake after 1 + 1.4 =
    // 2.4 of tween time. Both callbacks use `this`, hence the link to this component on each
    // tween. `title` and `play` are dereferenced unchecked, which is why Register marks them
    // required.
    tweens.LocalMove(*title, {-2.57f, 1.32f, 0}, 1).SetLink(*this).OnComplete([this] {
        world().tweens().LocalMove(*play, {0, -224, 0}, 1.4f).SetLink(*this).OnComplete([this] {
            IntroDone();
        });
    });

    // Consent is never assumed: "ConsentSet" is written only by the consent
    // panel's answer. Until then the ads start non-personalised.
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(world())) {
        ads->InitializeAds();
        ads->showBanner();
    }
    AnalyticsService::EventReportAds(world(), analyticsScenes::MainMenu, analyticsAdsEvents::Banner,
                                     "");
}

// Reached only from the end of the second move, so the animators of the two moved objects are
// switched on once both have arrived. Awake does not touch the animators: whether they are off
// before this is up to the scene.
void MainMenuManager::IntroDone() {
    SetAnimatorEnabled(play, true);
    SetAnimatorEnabled(title, true);
    for (zb::Object* o : {play, SettinBtn, RateBTN, policyPanel})
        SetButtonEnabled(o, true);
}

void MainMenuManager::Playbtn() {
    if (GameState::Of(world()).isDrag()) return;
    if (SettinBtn) SettinBtn->SetActive(false);
    // Set before the load, because the loading scene goes on to whatever `sceneInd` names. Without
    // it the player would land in the destination of an earlier scene change.
    GameState::Of(world()).sceneInd = kSelectionScene;
    world().scenes().LoadScene(kLoadingScene);
    PlaySound(world(), "Playbtn");
    AnalyticsService::EventReport(world(), analyticsScenes::MainMenu,
                                  analyticsGameEvents::PlayButtonClicked, "MainMenuPlayButton");
}

void MainMenuManager::RateUs() {
    if (GameState::Of(world()).isDrag()) return;
    PlaySound(world(), "Click");
    if (!parentalGate) {
        world().log().Error("No parental gate in the main menu: the store page stays closed");
        return;
    }
    // The answer may come much later, so the callback keeps the component's id instead of `this`.
    // If the menu is gone by then, Resolve gives null and no store page opens.
    zb::World& w = world();
    parentalGate->Ask([&w, self = id()] {
        if (auto* menu = w.Resolve<MainMenuManager>(self)) menu->OpenStorePage();
    });
}

// Only the rate-us pop-up records a rating; this is just the store page.
void MainMenuManager::OpenStorePage() {
    world().app().OpenURL(StorePageUrl(world()));
}

void MainMenuManager::PrivacyPanel() {
    if (GameState::Of(world()).isDrag()) return;
    GameState::Of(world()).stopEscacpe = false;
    if (playPolicyPanel) playPolicyPanel->SetActive(true);
    PlaySound(world(), "Click");
    if (exitPanel) exitPanel->SetActive(false);
}

// Undoes PrivacyPanel and the first-start branch of Start. The parents' corner also calls it, to
// put the notice away before showing itself.
void MainMenuManager::PolicyOk() {
    if (GameState::Of(world()).isDrag()) return;
    GameState::Of(world()).stopEscacpe = true;
    if (playPolicyPanel) playPolicyPanel->SetActive(false);
    PlaySound(world(), "Click");
    if (exitPanel) exitPanel->SetActive(false);
}

// OpenStorePage is left off the list, so a scene button can reach the store only through RateUs
// and its gate.
void MainMenuManager::Register(zb::Registry& registry) {
    registry.Add<MainMenuManager>("MainMenuManager")
        .Field("play", &MainMenuManager::play)
        .Required() // the intro moves it
        .Field("playPolicyPanel", &MainMenuManager::playPolicyPanel)
        .Field("SettinBtn", &MainMenuManager::SettinBtn)
        .Field("exitPanel", &MainMenuManager::exitPanel)
        .Field("title", &MainMenuManager::title)
        .Required() // the intro moves it
        .Field("RateBTN", &MainMenuManager::RateBTN)
        .Field("policyPanel", &MainMenuManager::policyPanel)
        .Field("parentalGate", &MainMenuManager::parentalGate)
        .Method("Playbtn", &MainMenuManager::Playbtn)
        .Method("RateUs", &MainMenuManager::RateUs)
        .Method("PrivacyPanel", &MainMenuManager::PrivacyPanel)
        .Method("PolicyOk", &MainMenuManager::PolicyOk);
}
