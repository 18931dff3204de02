/*
 * Registers BoxCollider2D and four of its fields by name; isTrigger is inherited, so its member
 * pointer has type bool Collider2D::*.
 */
#include "platform/core/registry.h"
#include "platform/engine_types.h"
#include "platform/physics2d/collider.h"

namespace zb {

void RegisterPhysics2DTypes(Registry& r) {
    r.Add<BoxCollider2D>("BoxCollider2D")
        .Field("size", &BoxCollider2D::size)
        .Field("offset", &BoxCollider2D::offset)
        .Field("minWorldSize", &BoxCollider2D::minWorldSize)
        .Field("isTrigger", &BoxCollider2D::isTrigger);
}

} // namespace zb
