/*
 * Registers colliders with the world's physics from Awake to OnDestroy and computes a box's
 * axis-aligned world bounds. These are cached and recomputed only when the object's transform
 * stamp or one of the box's own fields differs from the stored copy. Point tests use the same
 * bounds, so a rotated box is hit anywhere in its enclosing rectangle.
 */
#include "platform/physics2d/collider.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics2d/physics.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zb {

void Collider2D::Awake() {
    world().physics().Register(*this);
}
void Collider2D::OnDestroy() {
    world().physics().Unregister(*this);
}

bool Collider2D::ContainsXY(float x, float y) const {
    // A collider that is not live contains no point; otherwise points exactly on an edge count as
    // inside.
    if (!live()) return false;
    Bounds b = bounds();
    return x >= b.min.x && x <= b.max.x && y >= b.min.y && y <= b.max.y;
}

namespace {

// Bit for bit, so that -0 and 0 (which transform differently in the last
// bit) are told apart.
bool Same(const Vec2& a, const Vec2& b) {
    // Eight bytes are copied, so Vec2 must be exactly two floats.
    uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

} // namespace

Bounds BoxCollider2D::bounds() const {
    const uint32_t stamp = object().transformStamp();
    if (!cachedValid_ || stamp != cachedStamp_ || !Same(size, cachedSize_) ||
        !Same(offset, cachedOffset_) || !Same(minWorldSize, cachedMin_)) {
        cached_ = Compute();
        cachedStamp_ = stamp;
        cachedSize_ = size;
        cachedOffset_ = offset;
        cachedMin_ = minWorldSize;
        cachedValid_ = true;
    }
    return cached_;
}

Bounds BoxCollider2D::Compute() const {
    const Object& o = object();
    float hx = size.x / 2, hy = size.y / 2;
    const Vec3 corners[4] = {{offset.x - hx, offset.y - hy, 0},
                             {offset.x + hx, offset.y - hy, 0},
                             {offset.x - hx, offset.y + hy, 0},
                             {offset.x + hx, offset.y + hy, 0}};
    // All four corners are needed, as rotation can make any of them the extreme: a 2 by 2 box
    // turned 45 degrees spans about 2.83.
    Vec3 world[4] = {corners[0], corners[1], corners[2], corners[3]};
    o.TransformPoints(world, 4);
    Bounds b;
    for (int i = 0; i < 4; ++i) {
        const Vec3& w = world[i];
        if (i == 0) {
            b.min = b.max = w;
        } else {
            b.min.x = std::min(b.min.x, w.x);
            b.min.y = std::min(b.min.y, w.y);
            b.max.x = std::max(b.max.x, w.x);
            b.max.y = std::max(b.max.y, w.y);
        }
    }
    // Widens a span about its middle: 1 to 1.2 with a least of 1 becomes 0.6 to 1.6. A least of 0
    // changes nothing.
    auto grow = [](float& lo, float& hi, float least) {
        if (hi - lo >= least) return;
        const float mid = (lo + hi) / 2;
        lo = mid - least / 2;
        hi = mid + least / 2;
    };
    grow(b.min.x, b.max.x, minWorldSize.x);
    grow(b.min.y, b.max.y, minWorldSize.y);
    // No depth: the box lies at the object's world z.
    float z = o.position().z;
    // Replaces the z that the first corner left in both ends.
    b.min.z = b.max.z = z;
    return b;
}

} // namespace zb
