#pragma once
#include "app/options.h"

#include <functional>

namespace app {

class Session;

// Runs the game with no window at fixed 1/60 s steps. Returns the exit status.
// `onStart`, when given, runs once the session exists (to attach a renderer
// for screenshots or add a progress reporter).
int RunHeadless(const Options& options, const std::function<void(Session&)>& onStart = {});

} // namespace app
