#include "gameplay/panda_manager.h"

void PandaManager::Plier() {}
void PandaManager::PlierContact() {}
void PandaManager::ExtractDamageTeeth1(Object&) {}
void PandaManager::ExtractDamageTeeth2(Object&) {}
void PandaManager::PullTooth(Object&, const zb::Vec3&, bool) {}
void PandaManager::EndExtraction(Object&) {}
