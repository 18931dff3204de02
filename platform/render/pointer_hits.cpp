// What the pointer lands on, for the render module's element kinds: the
// interface images of a canvas and the world's colliders seen by the camera.
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics2d/collider.h"
#include "platform/physics2d/physics.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <climits>

namespace zb {

namespace {

// Walks the subtree in reverse draw order (topmost first).
Object* TopmostImage(Object& o, Vec2 canvasPoint) {
    if (!o.activeInHierarchy()) return nullptr;
    for (auto it = o.children().rbegin(); it != o.children().rend(); ++it)
        if (Object* hit = TopmostImage(**it, canvasPoint)) return hit;
    if (auto* img = o.GetComponent<Image>();
        img && img->isActiveAndEnabled() && img->raycastTarget &&
        Canvas::ElementRect(o, img->size).Contains(canvasPoint.x, canvasPoint.y))
        return &o;
    return nullptr;
}

} // namespace

Object* Canvas::PointerHit(Vec2 screen) const {
    if (!isActiveAndEnabled()) return nullptr;
    return TopmostImage(object(), ScreenToCanvas(screen));
}

Object* Camera::PointerHit(Vec2 screen) const {
    World& w = world();
    if (w.mainCamera() != this || !Viewport().Contains(screen.x, screen.y)) return nullptr;
    Vec3 p = ScreenToWorldPoint(screen);
    Object* best = nullptr;
    int bestOrder = INT_MIN;
    bool any = false;
    for (Collider2D* c : w.physics().colliders()) {
        if (!c->live() || !c->ContainsXY(p.x, p.y)) continue;
        auto* sr = c->object().GetComponent<SpriteRenderer>();
        int order = sr ? sr->sortingOrder : INT_MIN;
        if (!any || order > bestOrder) {
            best = &c->object();
            bestOrder = order;
            any = true;
        } else if (order == bestOrder && best != &c->object()) {
            // The later in draw order is on top.
            if (w.HierarchyIndex(c->object()) > w.HierarchyIndex(*best)) best = &c->object();
        }
    }
    return best;
}

} // namespace zb
