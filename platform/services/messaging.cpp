/*
 * Calls an operation by name on the components of one object. Ids are collected first and resolved
 * again just before each call, so a component that an earlier receiver made unresolvable is
 * skipped, and one added meanwhile is not called.
 */
#include "platform/services/messaging.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/services/log.h"

namespace zb {

int SendMessage(World& world, Object* target, const std::string& method, MessageArg arg) {
    if (!target) {
        world.log().Error("SendMessage " + method + " has no receiver!");
        return 0;
    }
    int found = 0, ran = 0;
    // Copy: a receiver may add or remove components.
    std::vector<ComponentId> ids;
    for (const auto& c : target->components())
        if (!c->removed()) ids.push_back(c->id());
    for (ComponentId id : ids) {
        Component* c = world.Resolve(id);
        if (!c || !c->type()) continue;
        const MethodInfo* m = c->type()->FindMethod(method);
        if (!m) continue;
        // Counted before the argument check: a single component that refuses the argument gives
        // `found` 1 and `ran` 0, so the mismatch is logged without a second error about a missing
        // receiver.
        ++found;
        if (m->param != MessageArg::Kind::None && m->param != arg.kind) {
            world.log().Error("Failed to call function " + method + " of class " + c->type()->name +
                              ": it needs " +
                              (m->param == MessageArg::Kind::Int ? "an int" : "a bool") +
                              " argument");
            continue;
        }
        m->call(*c, arg);
        ++ran;
    }
    if (!found) world.log().Error("SendMessage " + method + " has no receiver!");
    return ran;
}

} // namespace zb
