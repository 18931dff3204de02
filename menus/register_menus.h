#pragma once
// Registers the menus module's component types.
namespace zb {
class Registry;
}

void RegisterMenusTypes(zb::Registry& registry);
