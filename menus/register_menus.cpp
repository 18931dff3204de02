/*
 * Hands one registry in turn to the Register function of each menu component, so a type's name,
 * fields and methods are declared beside its own code.
 */
#include "menus/register_menus.h"

#include "menus/concent_and_policy.h"
#include "menus/exit_pop_up.h"
#include "menus/loading_scene.h"
#include "menus/main_menu_manager.h"
#include "menus/parental_gate.h"
#include "menus/parents_corner.h"
#include "menus/play_time_reminder.h"
#include "menus/rate_us_script.h"
#include "menus/selection_manager.h"
#include "menus/setting_handler.h"
#include "platform/core/registry.h"

// A new menu component needs a line here too, as its own Register has no effect until it is
// called.
void RegisterMenusTypes(zb::Registry& registry) {
    SettingHandler::Register(registry);
    SelectionManager::Register(registry);
    LoadingScene::Register(registry);
    MainMenuManager::Register(registry);
    ConcentAndPolicy::Register(registry);
    ExitPopUp::Register(registry);
    RateUsScript::Register(registry);
    ParentalGate::Register(registry);
    ParentsCorner::Register(registry);
    PlayTimeReminder::Register(registry);
    ParentalGateMemory::Register(registry);
}
