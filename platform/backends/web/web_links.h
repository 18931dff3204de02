#pragma once
// Links out from the browser build: the address a new tab is opened on.
#include <string>

namespace zb::web {

// The store's web site when no valid host is configured.
inline constexpr const char* kDefaultStoreHost = "play.google.com";

// http and https addresses are kept as they are. A store-app address
// ("market://details?id=...") has no meaning in a browser and becomes the
// store's web page for the same query on `storeHost` (the default when it
// is not a plain host name). Anything else gives an empty string: it is not
// opened.
std::string BrowserAddress(const std::string& url, const std::string& storeHost);

} // namespace zb::web
