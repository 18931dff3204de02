#pragma once
// Lists every object of the world in the trace with its screen rectangle:
// the collider's bounds, or the interface element's rectangle, in window
// pixels (origin top left). This is how tools outside the game find things.
#include <nlohmann/json.hpp>

namespace zb {

class Object;
class World;

// [x0, y0, x1, y1] in screen pixels, or null.
nlohmann::ordered_json ScreenRect(World& world, const Object& object);
void TraceSnapshot(World& world);

} // namespace zb
