#pragma once
// A snapshot of the world in the trace (docs/TRACE.md): one `state` line,
// then every object with its screen rectangle (the collider's bounds, or the
// interface element's rectangle, in window pixels, origin top left) and what
// a check from outside needs of it: collider, alpha, scale, rotation,
// sorting order, button. This is how tools outside the game find things.
#include <nlohmann/json.hpp>
#include <optional>

namespace zb {

class Object;
class World;

struct ScreenBox {
    float x0, y0, x1, y1;
};
// The object's rectangle in screen pixels, if it has one.
std::optional<ScreenBox> ScreenBoxOf(World& world, const Object& object);
// [x0, y0, x1, y1] in screen pixels, or null.
nlohmann::ordered_json ScreenRect(World& world, const Object& object);
// The state line's fields: the engine's (time scale, listener volume), then
// what the trace's state writer and every live, enabled component write
// (Component::WriteState).
nlohmann::ordered_json StateOf(World& world);
void TraceSnapshot(World& world);

} // namespace zb
