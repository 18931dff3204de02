#pragma once
// 2D box colliders. Bounds are the axis-aligned box spanning the transformed
// box in x and y, with no depth, at the object's world z. Contains and
// Overlaps are inclusive on every axis, z included, so only things at the same
// depth touch. A disabled collider, or one on an inactive object, never
// contains, overlaps or triggers.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace zb {

struct Bounds {
    Vec3 min, max;
    bool Contains(const Vec3& p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z &&
               p.z <= max.z;
    }
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

class Collider2D : public Component {
public:
    bool isTrigger = false;

    // World bounds, whatever the enabled state.
    virtual Bounds bounds() const = 0;
    // Hit tests that respect the enabled and active state.
    bool live() const { return isActiveAndEnabled(); }
    bool Contains(const Vec3& worldPoint) const { return live() && bounds().Contains(worldPoint); }
    bool Overlaps(const Collider2D& other) const {
        return live() && other.live() && bounds().Intersects(other.bounds());
    }
    // Pointer hit test: x and y only, because the pointer is a ray along z.
    bool ContainsXY(float x, float y) const;

    void Awake() override;
    void OnDestroy() override;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    Vec2 offset{0, 0};
    // The box's least extent in world units, whatever the object's scale: a
    // piece drawn small still takes a finger. Grown about the box's centre.
    Vec2 minWorldSize{0, 0};
    // Kept until the object's world placement, the size or the offset
    // changes.
    Bounds bounds() const override;

private:
    Bounds Compute() const;
    mutable Bounds cached_;
    mutable Vec2 cachedSize_, cachedOffset_, cachedMin_;
    mutable uint32_t cachedStamp_ = 0;
    mutable bool cachedValid_ = false;
};

} // namespace zb
