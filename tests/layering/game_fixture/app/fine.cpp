// The command line may include every module.
#include "game/register_game.h"
#include "gameplay/panda_manager.h"
#include "menus/selection_manager.h"
