/*
 * Start values of the menu statics; ResetMenusStatics repeats them, so change both together.
 */
#include "menus/loading_scene.h"
#include "menus/rate_us_script.h"
#include "menus/selection_manager.h"
#include "menus/setting_handler.h"

bool SettingHandler::isDrag = false;
int SelectionManager::selectedAnimal = 0;
int LoadingScene::sceneInd = 0;
int RateUsScript::iterationCounter = 2;
