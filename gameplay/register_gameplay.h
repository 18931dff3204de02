#pragma once
// Registers the gameplay module's component types.
namespace zb {
class Registry;
}

void RegisterGameplayTypes(zb::Registry& registry);
