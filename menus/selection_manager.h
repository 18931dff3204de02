#pragma once
// The animal selection carousel.
#include "platform/core/component.h"

namespace zb {
class Registry;
}

class SelectionManager : public zb::Component {
public:
    // Index of the chosen patient in the treatment scene's Animals.
    static int selectedAnimal;
    static void Register(zb::Registry& registry);
};
