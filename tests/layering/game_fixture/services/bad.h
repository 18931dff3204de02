// The layering check must report line 3 and nothing else.
// clang-format off
#include "ads/game_manager.h"
#include "platform/core/modal.h"
