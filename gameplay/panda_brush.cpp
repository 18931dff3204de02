#include "gameplay/panda_manager.h"

void PandaManager::Brush() {}
void PandaManager::ToothpasteContact() {}
void PandaManager::BrushContact() {}
void PandaManager::EndBrushing() {}
