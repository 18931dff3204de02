#pragma once
// A standard interface button: a press and release over its picture (the
// Image on the same object) sends each bound operation by name to the target
// object's components, with its argument. It reacts only while enabled,
// interactable and on an active object, at the press and at the release.
#include "platform/core/component.h"

#include <string>
#include <vector>

namespace zb {

class Object;

struct ButtonCall {
    enum class Arg { None, Int, Bool };
    Object* target = nullptr;
    std::string method;
    Arg arg = Arg::None;
    int intValue = 0;
    bool boolValue = false;
};

class Button : public Component {
public:
    bool interactable = true;
    std::vector<ButtonCall> onClick;

    // Runs the bound operations, as a click does.
    void Click();

    void OnPointerDown() override;
    void OnPointerClick() override;

private:
    bool armed_ = false; // pressed while interactable
};

} // namespace zb
