/*
 * Drives the animal carousel and the step from it to the treatment. NextLevelInterface moves
 * LevelIndex, shows the matching entry and switches the arrows at the two ends. Panda stores the
 * choice in GameState, freezes the carousel and schedules DelayLoad, which sets the target scene
 * and loads the loading screen. Both taps are ignored while GameState reports a drag.
 */
#include "menus/selection_manager.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/render/button.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/log.h"
#include "services/analytics_service.h"
#include "services/audio_manager.h"
#include "services/game_state.h"
#include "services/scenes.h"

#include <string>

namespace {

constexpr float kForcedAspect = 1.7708334f;

// A missing arrow, or one without a Button, is skipped.
void SetInteractable(zb::Object* arrow, bool interactable) {
    if (!arrow) return;
    if (auto* b = arrow->GetComponent<zb::Button>()) b->interactable = interactable;
}

} // namespace

void SelectionManager::Start() {
    if (zb::Camera* cam = world().mainCamera()) cam->aspect = kForcedAspect;
}

void SelectionManager::NextLevelInterface(bool isIncrement) {
    if (GameState::Of(world()).isDrag()) return;
    if (AudioManager* audio = AudioManager::instance(world())) audio->PlayClick("Click");
    LevelIndex += isIncrement ? 1 : -1;

    // Everything is hidden first, so at most one entry is active whatever was shown before.
    for (zb::Object* o : allButtonsGameobject)
        if (o) o->SetActive(false);
    if (LevelIndex >= 0 && LevelIndex < static_cast<int>(allButtonsGameobject.size()))
        if (zb::Object* shown = allButtonsGameobject[static_cast<size_t>(LevelIndex)])
            shown->SetActive(true);

    // The arrow states are what keeps the index within the carousel.
    const int last = static_cast<int>(allButtonsGameobject.size()) - 1;
    // Only the ends and their neighbours change an arrow; in between, the earlier state stands.
    // With 4 animals `last` is 3: reaching 3 disables right, stepping back to 2 enables it again,
    // and stepping from 0 to 1 enables left.
    if (LevelIndex == last - 1) SetInteractable(right, true);
    if (LevelIndex == last) SetInteractable(right, false);
    if (LevelIndex == 1) SetInteractable(left, true);
    if (LevelIndex == 0) SetInteractable(left, false);
}

void SelectionManager::Panda(int sceneIndex) {
    if (GameState::Of(world()).isDrag()) return;
    // Only an animal of the carousel can become the patient.
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(allButtonsGameobject.size())) return;
    zb::Object* chosen = allButtonsGameobject[static_cast<size_t>(sceneIndex)];
    // An empty slot returns before anything has changed, so no sound plays and no load is
    // scheduled.
    if (!chosen) return;

    if (endParticle) endParticle->SetActive(true);
    if (AudioManager* audio = AudioManager::instance(world())) audio->Play("SelectLevel");
    // The list position itself is stored, so reordering allButtonsGameobject changes which patient
    // a button selects.
    GameState::Of(world()).selectedAnimal = sceneIndex;
    // The arrows go and the chosen button is disabled so that the selection stays put during the
    // wait for DelayLoad.
    if (right) right->SetActive(false);
    if (left) left->SetActive(false);
    if (auto* b = chosen->GetComponent<zb::Button>()) b->SetEnabled(false);
    if (auto* a = chosen->GetComponent<zb::Animator>()) a->SetEnabled(false);
    if (setBtn) setBtn->SetActive(false);
    // The method is named by a string, the same one Register binds to DelayLoad, so the two have
    // to change together.
    Invoke("DelayLoad", 1.2);

    // An object named "Panda" is reported and logged as "SelectionScene Panda".
    const std::string text = "SelectionScene " + chosen->name();
    AnalyticsService::EventReport(world(), analyticsScenes::AnimalSelection,
                                  analyticsGameEvents::LevelsSelected, text);
    world().log().Info(text);
}

void SelectionManager::DelayLoad() {
    // Set before the switch: LoadScene is given only the loading screen, and sceneInd carries the
    // real destination.
    GameState::Of(world()).sceneInd = kTreatmentScene;
    world().scenes().LoadScene(kLoadingScene);
}

void SelectionManager::Register(zb::Registry& registry) {
    registry.Add<SelectionManager>("SelectionManager")
        .Field("LevelIndex", &SelectionManager::LevelIndex)
        .Field("right", &SelectionManager::right)
        .Field("left", &SelectionManager::left)
        .Field("setBtn", &SelectionManager::setBtn)
        .Field("endParticle", &SelectionManager::endParticle)
        .Field("allButtonsGameobject", &SelectionManager::allButtonsGameobject)
        .Method("NextLevelInterface", &SelectionManager::NextLevelInterface)
        .Method("Panda", &SelectionManager::Panda)
        .Method("DelayLoad", &SelectionManager::DelayLoad);
}
