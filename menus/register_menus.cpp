#include "game/register_game.h"
#include "menus/loading_scene.h"
#include "menus/selection_manager.h"
#include "menus/setting_handler.h"
#include "platform/core/registry.h"

void RegisterMenusTypes(zb::Registry& registry) {
    SettingHandler::Register(registry);
    SelectionManager::Register(registry);
    LoadingScene::Register(registry);
}

void ResetMenusStatics() {
    SettingHandler::isDrag = false;
    SelectionManager::selectedAnimal = 0;
    LoadingScene::sceneInd = 0;
}
