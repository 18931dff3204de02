#include "menus/loading_scene.h"
#include "menus/selection_manager.h"
#include "menus/setting_handler.h"

bool SettingHandler::isDrag = false;
int SelectionManager::selectedAnimal = 0;
int LoadingScene::sceneInd = 0;

void SettingHandler::Register(zb::Registry&) {}
void SelectionManager::Register(zb::Registry&) {}
void LoadingScene::Register(zb::Registry&) {}
