/*
 * Chooses the argument kind from parameterInt twice: when a press sends the message, and when a
 * scene loads and its binding is checked. Both places must agree.
 */
#include "services/my_button.h"

#include "platform/core/registry.h"
#include "platform/services/messaging.h"

void MyButton::OnPointerDown() {
    // -1 is the authored "no argument"; every other value, 0 included, is sent.
    const zb::MessageArg arg =
        parameterInt == -1 ? zb::MessageArg::None() : zb::MessageArg::Int(parameterInt);
    zb::SendMessage(world(), targetObject, methodName, arg);
}

void MyButton::Register(zb::Registry& registry) {
    registry.Add<MyButton>("MyButton")
        .Field("targetObject", &MyButton::targetObject)
        .Custom("methodName",
                [](MyButton& b, const zb::Json& v, zb::LoadContext& ctx) {
                    zb::FieldCodec<std::string>::Read(b.methodName, v, ctx);
                    // The kind is passed as a callable that reads parameterInt when called,
                    // because that field is registered below and may still hold its default here.
                    zb::CheckBinding(ctx, b.targetObject, b.methodName, [&b] {
                        return b.parameterInt == -1 ? zb::MessageArg::Kind::None
                                                    : zb::MessageArg::Kind::Int;
                    });
                })
        .Field("parameterInt", &MyButton::parameterInt);
}
