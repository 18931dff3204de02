/*
 * Forwards a pointer press on this component's object as a message to another object, with target,
 * method name and argument all supplied as registered fields.
 */
#include "services/my_button.h"

#include "platform/core/registry.h"
#include "platform/services/messaging.h"

void MyButton::OnPointerDown() {
    // -1 is the authored "no argument"; every other value, 0 included, is sent.
    const zb::MessageArg arg =
        parameterInt == -1 ? zb::MessageArg::None() : zb::MessageArg::Int(parameterInt);
    // The method is looked up by its text, so renaming a receiver's method means changing this
    // field's data too.
    zb::SendMessage(world(), targetObject, methodName, arg);
}

void MyButton::Register(zb::Registry& registry) {
    registry.Add<MyButton>("MyButton")
        .Field("targetObject", &MyButton::targetObject)
        .Field("methodName", &MyButton::methodName)
        .Field("parameterInt", &MyButton::parameterInt);
}
