// A press at a tool's place in the window reaches that tool, whatever the
// window's shape and pixel density; presses on the bars are no press.
#include "platform/backends/sdl/pointer_map.h"
#include "platform/physics2d/collider.h"
#include "support/engine_world.h"
#include "support/probe.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Shape {
    int pointsW, pointsH; // the window in points
    float density;        // drawable pixels per point
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.pointsW << "x" << s.pointsH << " points, " << s.density << " pixels each";
}

// Where a world point lies in the window, worked out from the 85:48 view
// being fitted between bars.
zb::Vec2 WindowPointOf(zb::Vec3 world, const Shape& s) {
    float w = s.pointsW * s.density, h = s.pointsH * s.density;
    float aspect = 85.0f / 48.0f;
    float vw = w / h > aspect ? h * aspect : w, vh = vw / aspect;
    float x0 = (w - vw) / 2, y0 = (h - vh) / 2, ppu = vh / 10;
    return {(x0 + vw / 2 + world.x * ppu) / s.density, (y0 + vh / 2 - world.y * ppu) / s.density};
}

class PointerLetterbox : public ::testing::TestWithParam<Shape> {};

TEST_P(PointerLetterbox, PressOnAToolPicksItUpAndBarsTakeNothing) {
    const Shape s = GetParam();
    zbtest::EngineWorld t;
    t.w().screen().width = static_cast<int>(s.pointsW * s.density);
    t.w().screen().height = static_cast<int>(s.pointsH * s.density);
    zb::Object& brush = t.w().CreateObject("Brush");
    brush.SetLocalPosition({6.56f, -2.9f, 0});
    brush.AddComponent<zb::BoxCollider2D>().size = {3.8f, 0.9f};
    std::vector<std::string> journal;
    brush.AddComponent<zbtest::Probe>().journal = &journal;
    t.Step();

    zb::sdl::PointerMap map;
    map.SetGeometry({s.density, s.density}, t.w().mainCamera()->Viewport());
    zb::Vec2 at = WindowPointOf(brush.position(), s);
    auto down = map.Down(at.x, at.y);
    ASSERT_TRUE(down);
    zb::Vec3 world = t.w().mainCamera()->ScreenToWorldPoint({down->x, down->y});
    EXPECT_NEAR(world.x, 6.56f, 1e-3);
    EXPECT_NEAR(world.y, -2.9f, 1e-3);
    t.w().input().Push(*down);
    t.Step();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "probe:down"), journal.end());
    t.w().input().Push(*map.Up(at.x, at.y));
    t.Step();

    // The bars: a corner of the window is outside the view for both shapes.
    EXPECT_FALSE(map.Down(1, 1));
    EXPECT_FALSE(map.Up(1, 1)) << "the release of a dropped press is dropped too";
    EXPECT_TRUE(map.Move(1, 1)) << "the pointer's position still follows";
    map.SetOverlays(true, std::nullopt);
    EXPECT_TRUE(map.Down(1, 1)) << "a full-screen ad covers the bars and takes the press";
    EXPECT_TRUE(map.Cancel());
}

INSTANTIATE_TEST_SUITE_P(TwoWindowShapes, PointerLetterbox,
                         ::testing::Values(Shape{1000, 1000, 1}, // letterbox
                                           Shape{1600, 600, 2}), // pillarbox, high-DPI
                         [](const auto& info) {
                             const Shape& s = info.param;
                             return std::to_string(s.pointsW) + "x" + std::to_string(s.pointsH) +
                                    (s.density > 1 ? "HighDpi" : "");
                         });

} // namespace
