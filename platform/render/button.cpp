#include "platform/render/button.h"

#include "platform/services/messaging.h"

namespace zb {

void Button::Click() {
    // Copy: a bound operation may load a scene or change this very list.
    std::vector<ButtonCall> calls = onClick;
    for (const ButtonCall& c : calls) {
        MessageArg arg = c.arg == ButtonCall::Arg::Int    ? MessageArg::Int(c.intValue)
                         : c.arg == ButtonCall::Arg::Bool ? MessageArg::Bool(c.boolValue)
                                                          : MessageArg::None();
        SendMessage(world(), c.target, c.method, arg);
    }
}

void Button::OnPointerDown() {
    armed_ = interactable;
}

void Button::OnPointerClick() {
    if (armed_ && interactable) Click();
    armed_ = false;
}

} // namespace zb
