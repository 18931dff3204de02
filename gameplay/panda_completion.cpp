#include "gameplay/panda_manager.h"

void PandaManager::OpenMouthClose() {}
void PandaManager::NextBtnPressed() {}
