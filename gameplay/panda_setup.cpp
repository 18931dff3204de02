#include "gameplay/panda_manager.h"

void PandaManager::Start() {}
void PandaManager::DelaySound() {}
zb::Object* PandaManager::Patient() const { return nullptr; } // {}
zb::Object* PandaManager::Body() const { return nullptr; } // {}
