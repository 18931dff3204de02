// Box collider bounds: inclusive on every axis, z included; disabled and
// inactive colliders never hit; triggers fire when a pair begins to overlap.
#include "platform/physics2d/collider.h"
#include "support/engine_world.h"
#include "support/probe.h"

#include <gtest/gtest.h>

namespace {

// Box centres a collider on the given position, so the default size reaches one unit each way. The
// returned reference is to a component held by an object of this test's own world.
struct Colliders : ::testing::Test {
    zbtest::EngineWorld t;
    zb::BoxCollider2D& Box(const char* name, zb::Vec3 at, zb::Vec2 size = {2, 2}) {
        zb::Object& o = t.w().CreateObject(name);
        o.SetPosition(at);
        auto& c = o.AddComponent<zb::BoxCollider2D>();
        c.size = size;
        return c;
    }
};

TEST_F(Colliders, ContainsIsInclusiveOnEveryAxis) {
    auto& box = Box("box", {1, 1, 0}); // spans 0..2 in x and y, z exactly 0
    struct Case {
        zb::Vec3 p;
        bool inside;
    };
    // The box has no thickness in z, so a point 0.001 off its plane misses just as one a whole
    // unit away does.
    for (const Case c :
         {Case{{1, 1, 0}, true}, Case{{0, 0, 0}, true}, Case{{2, 2, 0}, true},
          Case{{2, 1, 0}, true}, Case{{2.001f, 1, 0}, false}, Case{{1, -0.001f, 0}, false},
          Case{{1, 1, 0.001f}, false}, Case{{1, 1, -1}, false}})
        EXPECT_EQ(box.Contains(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
}

TEST_F(Colliders, OverlapTouchesAtEdgesAndNeedsTheSameDepth) {
    auto& a = Box("a", {0, 0, 0});
    auto& b = Box("b", {2, 0, 0}); // edges touch at x = 1
    EXPECT_TRUE(a.Overlaps(b));
    b.object().SetPosition({2.01f, 0, 0});
    EXPECT_FALSE(a.Overlaps(b));
    b.object().SetPosition({0, 0, 1});
    EXPECT_FALSE(a.Overlaps(b)) << "a box one unit deeper never overlaps";
    // Sets z back to 0 as well, so the pair overlaps again and the next failure can only come from
    // disabling b.
    b.object().SetPosition({0.5f, 0, 0});
    EXPECT_TRUE(a.Overlaps(b));
    b.SetEnabled(false);
    EXPECT_FALSE(a.Overlaps(b));
    EXPECT_FALSE(b.Contains({0.5f, 0, 0}));
    // Enabled again first, so that the last check fails because of the inactive object alone.
    b.SetEnabled(true);
    b.object().SetActive(false);
    EXPECT_FALSE(b.Overlaps(a));
}

TEST_F(Colliders, BoundsFollowParentsRotationAndScale) {
    zb::Object& parent = t.w().CreateObject("parent");
    parent.SetPosition({5, 0, 0});
    parent.SetLocalRotation({0, 0, 90});
    parent.SetLocalScale({2, 2, 1});
    zb::Object& child = t.w().CreateObject("child", &parent);
    // The parent's scale turns the offset (1, 0) into (2, 0), its quarter turn makes that (0, 2),
    // and its position adds (5, 0).
    child.SetLocalPosition({1, 0, 0}); // world (5, 2)
    auto& c = child.AddComponent<zb::BoxCollider2D>();
    c.size = {2, 1}; // 4 x 2 scaled, turned: 2 wide, 4 high
    zb::Bounds b = c.bounds();
    EXPECT_NEAR(b.min.x, 4, 1e-4);
    EXPECT_NEAR(b.max.x, 6, 1e-4);
    EXPECT_NEAR(b.min.y, 0, 1e-4);
    EXPECT_NEAR(b.max.y, 4, 1e-4);
}

// A least world size keeps a small-drawn box finger-sized, about its own
// centre, at any scale; a box already larger keeps its own size.
TEST_F(Colliders, ALeastWorldSizeGrowsASmallBoxAboutItsCentre) {
    auto& c = Box("piece", {3, 1, 0}, {1, 1});
    c.offset = {0.5f, 0};
    c.minWorldSize = {1.5f, 1.5f};
    struct Case {
        float scale;
        float halfWidth;
    };
    // The box is 1 wide before scaling. At 0.4 it would be 0.4 wide, so the least size of 1.5
    // applies: centre 3.2, from 2.45 to 3.95. At 2 it is already 2 wide and keeps that: centre 4,
    // from 3 to 5.
    for (const Case k : {Case{0.4f, 0.75f}, Case{1, 0.75f}, Case{2, 1}}) {
        c.object().SetLocalScale({k.scale, k.scale, k.scale});
        const zb::Bounds b = c.bounds();
        // The collider's offset scales with the object, so the centre moves too.
        const float centre = 3 + 0.5f * k.scale;
        EXPECT_NEAR(b.min.x, centre - k.halfWidth, 1e-4) << k.scale;
        EXPECT_NEAR(b.max.x, centre + k.halfWidth, 1e-4) << k.scale;
        EXPECT_NEAR(b.max.y - b.min.y, 2 * k.halfWidth, 1e-4) << k.scale;
        // Hits count in the grown margin as well: at scale 0.4 the point is x = 3.94, while the
        // unenlarged box would end at 3.4.
        EXPECT_TRUE(c.ContainsXY(centre + k.halfWidth - 0.01f, 1)) << k.scale;
    }
}

TEST_F(Colliders, TriggerFiresOnceWhenAPairBeginsToOverlap) {
    zbtest::Probe::Register(t.registry);
    std::vector<std::string> journal;
    auto& slot = Box("slot", {0, 0, 0});
    slot.isTrigger = true;
    auto& piece = Box("piece", {5, 0, 0});
    auto& probe = slot.object().AddComponent<zbtest::Probe>();
    probe.journal = &journal;
    probe.tag = "slot";
    // One step with the pair apart, so that the move below is a beginning of overlap.
    t.Step();
    piece.object().SetPosition({0.5f, 0, 0});
    // Three steps in contact still give one entry, since only the start of an overlap is reported.
    t.Step(3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "slot:trigger"), 1);
    piece.object().SetPosition({5, 0, 0});
    // The step while apart is what ends the overlap; without it the move back would continue the
    // same contact and the count would stay at 1.
    t.Step();
    piece.object().SetPosition({0, 0, 0});
    t.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "slot:trigger"), 2);
    // The same leaving and returning that raised the count to 2 is repeated with the trigger off,
    // so an unchanged count is due to the disabling.
    slot.SetEnabled(false);
    piece.object().SetPosition({5, 0, 0});
    t.Step();
    piece.object().SetPosition({0, 0, 0});
    t.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "slot:trigger"), 2)
        << "a disabled trigger never fires";
}

} // namespace
