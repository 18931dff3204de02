// The end of a treatment: the mouth closes, Next replaces the settings
// button and leads back to the animal selection through the loading screen.
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/log.h"
#include "platform/tween/tweens.h"
#include "services/game_state.h"
#include "services/scenes.h"

void PandaManager::OpenMouthClose() {
    Object* body = Body();
    if (Object* closed = body ? body->GetChild(3) : nullptr) {
        closed->SetActive(true);
        if (auto* sr = closed->GetComponent<zb::SpriteRenderer>()) world().tweens().Fade(*sr, 1, 2);
    }
    steps::SetActive(nextBtn, true);
    steps::SetActive(setBtn, false);
}

void PandaManager::NextBtnPressed() {
    if (GameState::Of(world()).isDrag()) return;
    Object* patient = Patient();
    const std::string text = "Game Play Completed " + (patient ? patient->name() : std::string());
    steps::ReportPlay(world(), text);
    world().log().Info(text);
    steps::Play(world(), "Task Complete");
    GameState::Of(world()).sceneInd = kSelectionScene;
    world().scenes().LoadScene(kLoadingScene);
}
