#pragma once
// Registers the services module's component types.
namespace zb {
class Registry;
}

void RegisterServicesTypes(zb::Registry& registry);
