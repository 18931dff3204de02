#include "platform/scene/snapshot.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics2d/collider.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "platform/services/trace.h"

#include <algorithm>

namespace zb {

nlohmann::ordered_json ScreenRect(World& world, const Object& o) {
    if (auto* col = o.GetComponent<Collider2D>()) {
        Camera* cam = world.mainCamera();
        if (!cam) return nullptr;
        Bounds b = col->bounds();
        Vec2 a = cam->WorldToScreenPoint(b.min), c = cam->WorldToScreenPoint(b.max);
        return {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    }
    Vec2 size{};
    if (auto* img = o.GetComponent<Image>())
        size = img->size;
    else if (auto* txt = o.GetComponent<Text>())
        size = txt->size;
    else
        return nullptr;
    Canvas* canvas = Canvas::Of(o);
    if (!canvas) return nullptr;
    Rect r = Canvas::ElementRect(o, size);
    Vec2 a = canvas->CanvasToScreen({r.x, r.y}), c = canvas->CanvasToScreen({r.x + r.w, r.y + r.h});
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
}

void TraceSnapshot(World& world) {
    Trace& trace = world.trace();
    if (!trace.enabled()) return;
    for (Object* o : world.AllObjects())
        trace.Emit("object", {{"path", o->Path()},
                              {"name", o->name()},
                              {"active", o->activeInHierarchy()},
                              {"rect", ScreenRect(world, *o)}});
}

} // namespace zb
