#pragma once
// Moving screen points between two screens of different shapes through the
// camera's forced aspect: a point keeps its place relative to the viewport
// (the part between the bars). Replay and record scripts are written for a
// 1360x768 screen; a window of any other shape maps them with this.
#include "platform/core/math.h"
#include "platform/input/screen.h"

namespace zb {

inline Vec2 MapThroughViewports(Vec2 p, const Screen& from, const Screen& to, float aspect) {
    Rect a = from.Viewport(aspect), b = to.Viewport(aspect);
    if (a.w <= 0 || a.h <= 0) return p;
    return {b.x + (p.x - a.x) * b.w / a.w, b.y + (p.y - a.y) * b.h / a.h};
}

// The screen that replay and record scripts are written for.
inline Screen ScriptScreen() {
    Screen s;
    s.width = 1360;
    s.height = 768;
    return s;
}

} // namespace zb
