#pragma once
// The settings panel: pause, music and sound switches, close and home. Owns
// the process-wide input lock `isDrag`.
#include "platform/core/component.h"

namespace zb {
class Registry;
}

class SettingHandler : public zb::Component {
public:
    // The input lock: while set, gameplay and menu buttons ignore the pointer.
    static bool isDrag;
    static void Register(zb::Registry& registry);
};
