#pragma once
// Turns any object with a 2D collider into a button: a pointer press on the
// collider sends `methodName` (with `parameterInt`, unless it is -1) to the
// components of `targetObject`.
#include "platform/core/component.h"

#include <string>

namespace zb {
class Object;
class Registry;
} // namespace zb

class MyButton : public zb::Component {
public:
    zb::Object* targetObject = nullptr;
    std::string methodName;
    int parameterInt = -1;

    void OnPointerDown() override;
    static void Register(zb::Registry& registry);
};
