/*
 * Fills one registry by calling each module's registration function in turn.
 */
#include "platform/engine_types.h"

namespace zb {

void RegisterEngineTypes(Registry& registry) {
    RegisterRenderTypes(registry);
    RegisterPhysics2DTypes(registry);
    RegisterAudioTypes(registry);
}

} // namespace zb
