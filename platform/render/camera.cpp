/*
 * Converts between window pixels and world units for a view centred on the camera's object, and
 * keeps the camera listed with the world and the pointer router from Awake to OnDestroy. Both
 * conversions share Viewport and PixelsPerUnit, so they undo each other in x and y.
 */
#include "platform/render/camera.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/pointer_router.h"

namespace zb {

float Camera::Aspect() const {
    if (aspect > 0) return aspect;
    const Screen& s = world().screen();
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.0f;
}

Rect Camera::Viewport() const {
    return world().screen().Viewport(Aspect());
}

float Camera::PixelsPerUnit() const {
    // orthographicSize is half the view's height: 768 pixels at size 5 give 76.8 per unit.
    return orthographicSize > 0 ? Viewport().h / (2 * orthographicSize) : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    Rect v = Viewport();
    float ppu = PixelsPerUnit();
    Vec3 c = object().position();
    // Screen y grows downwards and world y upwards, hence the minus.
    return {c.x + (screen.x - (v.x + v.w / 2)) / ppu, c.y - (screen.y - (v.y + v.h / 2)) / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(const Vec3& w) const {
    Rect v = Viewport();
    float ppu = PixelsPerUnit();
    Vec3 c = object().position();
    return {v.x + v.w / 2 + (w.x - c.x) * ppu, v.y + v.h / 2 - (w.y - c.y) * ppu};
}

void Camera::Awake() {
    world().RegisterCamera(*this);
    world().pointer().Add(*this);
}
void Camera::OnDestroy() {
    world().UnregisterCamera(*this);
    world().pointer().Remove(*this);
}

} // namespace zb
