#include "gameplay/panda_manager.h"

void PandaManager::ScannerContact() {}
void PandaManager::CrackFound(Object&) {}
