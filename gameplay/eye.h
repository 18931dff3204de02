#pragma once
// Makes an eye's lens follow the pointer, never leaving a sphere of radius
// 0.1 around its rest place. Placed on each lens; ignores the input lock.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace zb {
class Registry;
}

class Eye : public zb::Component {
public:
    zb::Vec3 lensOriginalPlace{};

    void Start() override;
    void Update() override;
    static void Register(zb::Registry& registry);
};
