/*
 * Registers the slot link, both item enums and the printing switch of Drag_Teeth; Location is left
 * out because Start sets it.
 */
#include "gameplay/drag_teeth.h"
#include "platform/core/registry.h"

void Drag_Teeth::Register(zb::Registry& registry) {
    registry.Add<Drag_Teeth>("Drag_Teeth")
        .Field("myMainObj", &Drag_Teeth::myMainObj)
        .Enum("itemType", &Drag_Teeth::itemType, ItemTypeNames())
        .Enum("itemWorking", &Drag_Teeth::itemWorking, ItemWorkingNames())
        .Field("printPos", &Drag_Teeth::printPos);
}
