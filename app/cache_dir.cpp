/*
 * Takes the first usable place and only builds the path; nothing is created here.
 */
#include "app/cache_dir.h"

#include <cstdlib>

namespace app {

std::string CacheDirFor(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir + "/cache";
    // A relative value is passed over and HOME tried.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/zunderbay";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.cache/zunderbay";
    return {};
}

} // namespace app
