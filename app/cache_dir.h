#pragma once
#include "app/options.h"

#include <string>

namespace app {

// Where rasterised sprites are kept between runs. A run given --data-dir
// keeps them there too (tests, benchmarks and self-play never touch the
// player's cache); otherwise $XDG_CACHE_HOME/zunderbay, else
// ~/.cache/zunderbay. Empty when there is no such place.
std::string CacheDirFor(const Options& options);

} // namespace app
