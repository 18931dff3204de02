#pragma once
// Root of the interface. Its children are laid out in canvas units: a
// reference resolution (origin at the centre, y up) scaled to the camera's
// viewport. The canvas is drawn above every world sprite, and takes the
// pointer before the world: its Images that are pointer targets, topmost
// (last in hierarchy order) first.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/input/pointer_router.h"
#include "platform/input/screen.h"

namespace zb {

class Object;

class Canvas : public Component, public PointerLayer {
public:
    Vec2 referenceResolution{1360, 768};
    // Drawn above canvases with a lower order.
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float Scale() const;
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Vec2 CanvasToScreen(Vec2 canvas) const;
    // The canvas-space rectangle of an interface element under this canvas:
    // centred on its position, `size` scaled by its scale.
    static Rect ElementRect(const Object& element, Vec2 size);
    // The canvas an element belongs to, or nullptr.
    static Canvas* Of(const Object& element);

    void Awake() override;
    void OnDestroy() override;

    Band pointerBand() const override { return Band::Interface; }
    int pointerOrder() const override { return sortingOrder; }
    Object* PointerHit(Vec2 screen) const override;
};

} // namespace zb
