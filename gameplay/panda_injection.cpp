#include "gameplay/panda_manager.h"

void PandaManager::InjectionContact() {}
void PandaManager::InjectionPressed() {}
void PandaManager::DelayInjection() {}
void PandaManager::InjectionHopDone() {}
void PandaManager::InjectionPlungerBack() {}
