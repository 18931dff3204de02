/*
 * Registers the slot's itemType and the three puzzle-closing methods; their name strings must
 * match those Collision_Teeth passes to Invoke.
 */
#include "gameplay/collision_teeth.h"
#include "platform/core/registry.h"

void Collision_Teeth::Register(zb::Registry& registry) {
    registry.Add<Collision_Teeth>("Collision_Teeth")
        .Enum("itemType", &Collision_Teeth::itemType, ItemTypeNames())
        .Method("SwitchPuzzle", &Collision_Teeth::SwitchPuzzle)
        .Method("Delay", &Collision_Teeth::Delay)
        .Method("RemoveCrackFromList", &Collision_Teeth::RemoveCrackFromList);
}
