// The layering check must report lines 4 and 6 and nothing else.
// clang-format off
#include "gameplay/panda_manager.h"
#include "menus/setting_handler.h"
#include "services/game_state.h"
#include "../ads/game_manager.h"
#include "platform/core/world.h"
