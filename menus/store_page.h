#pragma once
// The app's page on the store's web site, opened by the main menu's Rate
// button and the rate-us pop-up.
#include <string>

namespace zb {
class World;
}

// "https://" + host + "/store/apps/details?id=" + the package identifier. The
// host is the "storeHost" setting; anything that is not a plain host name
// (letters, digits, dots, dashes, an optional port) falls back to the default,
// so a setting can never turn the link into another address.
std::string StorePageUrl(zb::World& world);
