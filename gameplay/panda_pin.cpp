#include "gameplay/panda_manager.h"

void PandaManager::PinPressed() {}
void PandaManager::PinContact() {}
void PandaManager::ScrapeStep(Object&, int) {}
void PandaManager::EndPinPhase() {}
