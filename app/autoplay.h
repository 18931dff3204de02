#pragma once
// The bot that plays the game through the pointer like a child would.
#include "app/options.h"
#include "app/session.h"

#include <memory>

namespace app {

std::unique_ptr<Driver> MakeAutoplay(const Options& options);

} // namespace app
