#include "gameplay/panda_manager.h"

void PandaManager::MouthInteriorPressed() {}
void PandaManager::MouthInteriorGerms(int) {}
