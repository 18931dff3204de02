#pragma once
#include "app/options.h"

namespace app {

// Runs the game with no window at fixed 1/60 s steps. Returns the exit status.
int RunHeadless(const Options& options);

} // namespace app
