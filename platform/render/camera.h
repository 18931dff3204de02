#pragma once
// Orthographic camera. The view is 2 * orthographicSize world units high and
// aspect times that wide, drawn into the largest rectangle of that aspect in
// the window (bars around it). Screen points are window pixels, origin top
// left, y down. The main camera takes the pointer for the world's colliders.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/input/pointer_router.h"
#include "platform/input/screen.h"

namespace zb {

class Camera : public Component, public PointerLayer {
public:
    float orthographicSize = 5;
    // Forced aspect ratio (width / height); 0 follows the window.
    float aspect = 0;
    Color background{0.1f, 0.1f, 0.12f, 1};

    float Aspect() const;
    Rect Viewport() const;
    // World point under a screen point, with z = 0.
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(const Vec3& world) const;
    // Screen pixels per world unit.
    float PixelsPerUnit() const;

    void Awake() override;
    void OnDestroy() override;

    Band pointerBand() const override { return Band::World; }
    int pointerOrder() const override { return 0; }
    // The collider under the point with the highest sprite sorting order
    // (colliders without a sprite lie under every sprite), later in draw
    // order on top; nothing unless this is the main camera.
    Object* PointerHit(Vec2 screen) const override;
};

} // namespace zb
