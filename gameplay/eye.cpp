/*
 * Start stores the rest place, and each Update adds a clamped offset to that stored place, not to
 * the current one, so shifts never accumulate.
 */
#include "gameplay/eye.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

namespace {

// How far the lens may wander from its rest place.
constexpr float kLensReach = 0.1f;

} // namespace

void Eye::Start() {
    lensOriginalPlace = object().localPosition();
}

void Eye::Update() {
    const zb::Camera* cam = world().mainCamera();
    if (!cam) return;
    zb::Vec3 pointer = cam->ScreenToWorldPoint(world().input().pointer());
    pointer.z = 0;
    // Only long offsets are shortened: (3, 4, 0), of length 5, becomes (0.06, 0.08, 0).
    const zb::Vec3 toward = zb::Vec3::ClampLength(pointer - object().localPosition(), kLensReach);
    object().SetLocalPosition(lensOriginalPlace + toward);
}

void Eye::Register(zb::Registry& registry) {
    registry.Add<Eye>("Eye").Field("lensOriginalPlace", &Eye::lensOriginalPlace);
}
