// Replay scripts are written for a 1360x768 screen: their points keep their
// place in the view of a window of any other shape.
#include "app/session.h"
#include "support/engine_world.h"

#include <gtest/gtest.h>

namespace {

TEST(ScriptMapping, ScriptPointsKeepTheirPlaceInTheViewport) {
    zbtest::EngineWorld t;
    t.w().screen().width = 1000;
    t.w().screen().height = 1000; // view 1000 x 564.7 from y = 217.6
    zb::InputEvent centre = app::ScriptToScreen(t.w(), {zb::InputEvent::Type::Down, 680, 384});
    EXPECT_NEAR(centre.x, 500, 1e-3);
    EXPECT_NEAR(centre.y, 500, 1e-3);
    zb::InputEvent corner = app::ScriptToScreen(t.w(), {zb::InputEvent::Type::Move, 1360, 0});
    EXPECT_NEAR(corner.x, 1000, 1e-3);
    EXPECT_NEAR(corner.y, 500 - 1000 * 48.0f / 85 / 2, 1e-2);
    zb::InputEvent back = app::ScreenToScript(t.w(), corner);
    EXPECT_NEAR(back.x, 1360, 1e-2);
    EXPECT_NEAR(back.y, 0, 1e-2);
}

} // namespace
