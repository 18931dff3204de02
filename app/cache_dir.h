#pragma once
#include "app/options.h"

#include <string>

namespace app {

// Where rasterised sprites are kept between runs. A run given --data-dir
// keeps them there too (tests and benchmarks never touch the user's cache);
// otherwise $XDG_CACHE_HOME/zunderbay, else ~/.cache/zunderbay, also for
// self-play in a temporary data folder: the entries are checked pixels keyed
// by their content, nothing of the player's, and 36 MB left in every such
// folder would be drawn again at every run. Empty when there is no such place.
std::string CacheDirFor(const Options& options);

} // namespace app
