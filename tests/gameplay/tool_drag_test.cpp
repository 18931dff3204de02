// The tool drag engine on the real scene: which tool a press picks up, and
// what a release does.
#include "gameplay/authored_treatment.h"
#include "platform/scene/snapshot.h"

namespace authored {
namespace {

TEST(ToolDrag, WhereToolsOverlapThePressPicksTheFirstInOrder) {
    Scene s;
    s.Grown();
    PandaManager& m = *s.m;
    std::vector<Object*> order = {m.paste, m.brush, m.plier, m.pin, m.scanner, m.injection};
    // All six piled up where the finger goes down, each with its collider on.
    const Vec3 spot{0, 3.5f, 0};
    for (Object* tool : order) {
        tool->SetPosition(spot - (Centre(tool) - tool->position()));
        ASSERT_NE(Collider(tool), nullptr) << tool->name();
        Collider(tool)->SetEnabled(true);
    }
    for (Object* expected : order) {
        s.Grab(spot);
        EXPECT_EQ(m.dragObject(), expected);
        s.t.UpAt(spot);
        s.t.Step();
        EXPECT_EQ(m.dragObject(), nullptr);
        Collider(expected)->SetEnabled(false);
    }
}

TEST(ToolDrag, AToolReleasedShortOfItsTargetIsBackAtOnceWithHoldReleasing) {
    Scene s;
    s.ToolsIn();
    PandaManager& m = *s.m;
    ASSERT_EQ(m.paste->position(), kPasteRest);
    const Vec3 grab = Centre(m.paste);
    s.Grab(grab);
    EXPECT_EQ(m.dragObject(), m.paste);
    EXPECT_TRUE(m.indicator->activeSelf());
    EXPECT_FALSE(AnimatorOn(m.paste));
    s.DragBy(grab, {4, 1, 0});
    EXPECT_TRUE(Near(m.paste->position(), kPasteRest + Vec3(4, 1, 0)));

    const int release = s.t.w().frame() + 1;
    s.t.UpAt(grab + Vec3{4, 1, 0});
    s.t.Step();
    EXPECT_EQ(m.paste->position(), kPasteRest);
    EXPECT_EQ(m.dragObject(), nullptr);
    EXPECT_EQ(s.StartFrames("Hold Releasing"), std::vector<int>{release});
    EXPECT_FALSE(m.indicator->activeSelf());
    EXPECT_TRUE(AnimatorOn(m.paste));

    // It can be taken again.
    s.Grab(grab);
    EXPECT_EQ(m.dragObject(), m.paste);
}

// The tube caught by its edge as it slides in, its middle still off the
// screen, and held until the slide is over: let go, it rests where it should,
// not half off the screen where it was caught.
TEST(ToolDrag, AToolCaughtOnItsWayInComesToRestOnScreen) {
    Scene s;
    s.Grown();
    PandaManager& m = *s.m;
    s.Tap(m.gridBrush);
    zb::Vec2 edge{};
    for (int i = 0; i < 240; ++i) {
        s.t.Step();
        const auto r = zb::ScreenRect(s.t.w(), *m.paste);
        edge = {5, (r[1].get<float>() + r[3].get<float>()) / 2};
        if (r[2].get<float>() > 20 && s.t.ScreenOf(m.paste->position()).x < 0) break;
    }
    ASSERT_LT(s.t.ScreenOf(m.paste->position()).x, 0) << "the tube's middle is off the screen";
    s.t.Down(edge);
    s.t.Step();
    ASSERT_EQ(m.dragObject(), m.paste);
    s.t.Run(1.5);
    s.t.Up(edge);
    s.t.Step();
    s.t.Run(1);
    EXPECT_TRUE(Near(m.paste->position(), kPasteRest))
        << "at (" << m.paste->position().x << ", " << m.paste->position().y << ")";
}

TEST(ToolDrag, AReleaseWithNothingHeldChangesNothing) {
    Scene s;
    s.ToolsIn();
    PandaManager& m = *s.m;
    const int from = s.t.w().frame() + 1;
    const Vec3 paste = m.paste->position(), brush = m.brush->position();
    // On the wall, clear of the patient and of the room's things that answer
    // a tap.
    s.Grab({-1.2f, 4.3f, 0});
    EXPECT_EQ(m.dragObject(), nullptr);
    s.t.UpAt({-1.2f, 4.3f, 0});
    s.t.Step();
    for (const Sound& sound : s.Sounds())
        EXPECT_LT(sound.frame, from) << sound.name;
    EXPECT_EQ(m.paste->position(), paste);
    EXPECT_EQ(m.brush->position(), brush);
    EXPECT_FALSE(AnimatorOn(m.brush));
    EXPECT_EQ(m.restPosition(), Vec3{});
}

} // namespace
} // namespace authored
