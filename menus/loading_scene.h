#pragma once
// The loading screen every scene change passes through.
#include "platform/core/component.h"

namespace zb {
class Registry;
}

class LoadingScene : public zb::Component {
public:
    // Build index the loading screen loads next.
    static int sceneInd;
    static void Register(zb::Registry& registry);
};
