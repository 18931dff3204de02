#pragma once
// Registers the ads module's component types.
namespace zb {
class Registry;
}

void RegisterAdsTypes(zb::Registry& registry);
