#include "menus/exit_pop_up.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "services/analytics_service.h"
#include "services/audio_manager.h"
#include "services/game_state.h"

namespace {

void Click(zb::World& world) {
    if (AudioManager* audio = AudioManager::instance(world)) audio->Play("Click");
}

} // namespace

void ExitPopUp::SetOpen(bool open) {
    if (ExitPopBg) ExitPopBg->SetActive(open);
    if (blackTexture) blackTexture->SetActive(open);
}

void ExitPopUp::Start() {
    SetOpen(false);
}

void ExitPopUp::Update() {
    // Held, not pressed: a key still held after No opens the pop-up again,
    // but on the next frame, so that it is seen closed for one frame (No's
    // tap comes earlier in the same frame than this check).
    if (!GameState::Of(world()).stopEscacpe || world().modal().backKeyTaken() ||
        !world().input().GetKey(zb::Key::Escape))
        return;
    if (!ExitPopBg || ExitPopBg->activeSelf() || closedInFrame_ == world().frame()) return;
    world().log().Info("Exit Button Pressed");
    SetOpen(true);
    Click(world());
    for (zb::Object* o : arrayOfButtonsToHide)
        if (o) o->SetActive(false);
}

void ExitPopUp::YesButton() {
    Click(world());
    AnalyticsService::EventReport(world(), analyticsScenes::MainMenu,
                                  analyticsGameEvents::QuitedGame, "Quit Game From Main Menu");
    world().app().Quit();
}

void ExitPopUp::NoButton() {
    Click(world());
    SetOpen(false);
    closedInFrame_ = world().frame();
    for (zb::Object* o : arrayOfButtonsToHide)
        if (o) o->SetActive(true);
}

void ExitPopUp::Register(zb::Registry& registry) {
    registry.Add<ExitPopUp>("ExitPopUp")
        .Field("ExitPopBg", &ExitPopUp::ExitPopBg)
        .Field("blackTexture", &ExitPopUp::blackTexture)
        .Field("arrayOfButtonsToHide", &ExitPopUp::arrayOfButtonsToHide)
        .Method("YesButton", &ExitPopUp::YesButton)
        .Method("NoButton", &ExitPopUp::NoButton);
}
