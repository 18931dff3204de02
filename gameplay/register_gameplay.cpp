/*
 * Passes one registry through the static Register of each gameplay component, where the class adds
 * itself, as TouchReaction does with its name and fields; a new component needs a call here.
 */
#include "gameplay/register_gameplay.h"

#include "gameplay/collision_teeth.h"
#include "gameplay/drag_teeth.h"
#include "gameplay/eye.h"
#include "gameplay/face.h"
#include "gameplay/idle_hint.h"
#include "gameplay/panda_manager.h"
#include "gameplay/touch_reaction.h"
#include "platform/core/registry.h"

void RegisterGameplayTypes(zb::Registry& registry) {
    PandaManager::Register(registry);
    Eye::Register(registry);
    Face::Register(registry);
    Drag_Teeth::Register(registry);
    Collision_Teeth::Register(registry);
    IdleHint::Register(registry);
    TouchReaction::Register(registry);
}
