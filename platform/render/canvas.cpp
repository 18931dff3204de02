/*
 * Converts between screen pixels and canvas units, and measures elements in those units. Both
 * conversions work from the centre of one viewport, the main camera's or else the window's, and
 * divide or multiply by the same Scale, so one reverses the other. Awake enters the canvas with
 * the world and its pointer router, and OnDestroy takes it out of both.
 */
#include "platform/render/canvas.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/input/pointer_router.h"
#include "platform/render/camera.h"

namespace zb {

namespace {

Rect ViewportOf(const Canvas& c) {
    if (Camera* cam = c.world().mainCamera()) return cam->Viewport();
    const Screen& s = c.world().screen();
    return s.Viewport(
        c.referenceResolution.y > 0 ? c.referenceResolution.x / c.referenceResolution.y : 0.0f);
}

} // namespace

float Canvas::Scale() const {
    Rect v = ViewportOf(*this);
    // Height alone sets the scale: a viewport 1536 pixels high over a reference of 768 gives 2,
    // whatever the widths.
    return referenceResolution.y > 0 ? v.h / referenceResolution.y : 1.0f;
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    Rect v = ViewportOf(*this);
    float s = Scale();
    return {(screen.x - (v.x + v.w / 2)) / s, -(screen.y - (v.y + v.h / 2)) / s};
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
    Rect v = ViewportOf(*this);
    float s = Scale();
    return {v.x + v.w / 2 + canvas.x * s, v.y + v.h / 2 - canvas.y * s};
}

Rect Canvas::ElementRect(const Object& element, Vec2 size) {
    // Canvas space is the element's world position with the canvas root at
    // the origin (roots are authored at the origin with unit scale).
    Vec3 p = element.position();
    Vec3 s = element.lossyScale();
    // A mirrored element has a negative scale; taking its absolute value keeps the rectangle's
    // width and height from turning negative.
    float w = size.x * (s.x < 0 ? -s.x : s.x), h = size.y * (s.y < 0 ? -s.y : s.y);
    if (Canvas* c = Of(element)) {
        Vec3 root = c->object().position();
        p = p - root;
    }
    return {p.x - w / 2, p.y - h / 2, w, h};
}

Canvas* Canvas::Of(const Object& element) {
    for (const Object* o = &element; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

void Canvas::Awake() {
    world().RegisterCanvas(*this);
    world().pointer().Add(*this);
}
void Canvas::OnDestroy() {
    world().UnregisterCanvas(*this);
    world().pointer().Remove(*this);
}

} // namespace zb
