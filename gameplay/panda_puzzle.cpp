#include "gameplay/panda_manager.h"

void PandaManager::TeethPuzzleScene() {}
