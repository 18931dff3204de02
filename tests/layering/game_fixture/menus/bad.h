// The layering check must report line 5 and nothing else.
// clang-format off
#include "ads/mob_ads_network.h"
#include "services/audio_manager.h"
#include "gameplay/collision_teeth.h"
