// World placement through parents, re-parenting that keeps it, reachability.
#include "support/engine_world.h"

#include <gtest/gtest.h>

namespace {

// The tolerance takes up float rounding from the rotations. A failure is reported at these lines,
// not at the caller's.
void ExpectNear(const zb::Vec3& a, const zb::Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(Transform, WorldPlacementThroughParents) {
    zbtest::EngineWorld t;
    zb::Object& a = t.w().CreateObject("a");
    a.SetLocalPosition({1, 2, 0});
    a.SetLocalRotation({0, 0, 90});
    a.SetLocalScale({2, 2, 2});
    zb::Object& b = t.w().CreateObject("b", &a);
    b.SetLocalPosition({1, 0, 0.5f});
    b.SetLocalRotation({0, 0, 10});
    // Scale, then turn, then shift: (1, 0, 0.5) doubled is (2, 0, 1), turned by 90 degrees (0, 2,
    // 1), and moved by (1, 2, 0) it is (1, 4, 1).
    ExpectNear(b.position(), {1, 4, 1});
    EXPECT_NEAR(b.rotation().z, 100, 1e-4);
    ExpectNear(b.lossyScale(), {2, 2, 2});
    b.SetPosition({0, 0, 0});
    ExpectNear(b.position(), {0, 0, 0});
    EXPECT_EQ(t.w().Find("a/b"), &b);
}

TEST(Transform, ReparentingKeepsWorldPlacementWhenAsked) {
    zbtest::EngineWorld t;
    zb::Object& body = t.w().CreateObject("body");
    body.SetPosition({2, -1, 0});
    body.SetLocalRotation({0, 0, 30});
    body.SetLocalScale({0.5f, 0.5f, 1});
    zb::Object& tool = t.w().CreateObject("tool");
    tool.SetPosition({3, 3, 0});
    tool.SetLocalRotation({0, 0, 5});

    // Keeping the world placement means new local values: the rotation becomes 5 - 30 = -25
    // degrees, and the x and y scale 1 / 0.5 = 2.
    tool.SetParent(&body, true);
    EXPECT_EQ(tool.parent(), &body);
    EXPECT_EQ(body.GetChild(body.childCount() - 1), &tool) << "appended as the last child";
    ExpectNear(tool.position(), {3, 3, 0});
    EXPECT_NEAR(tool.rotation().z, 5, 1e-4);
    ExpectNear(tool.lossyScale(), {1, 1, 1});

    tool.SetParent(nullptr, true);
    ExpectNear(tool.position(), {3, 3, 0});
    // Without the flag the local numbers stay as they were and the world placement changes
    // instead.
    tool.SetParent(&body, false);
    ExpectNear(tool.localPosition(), {3, 3, 0});
}

TEST(Transform, AnObjectIsReachableOnlyWhileItAndItsAncestorsAreActive) {
    zbtest::EngineWorld t;
    zb::Object& root = t.w().CreateObject("root");
    zb::Object& child = t.w().CreateObject("child", &root);
    root.SetActive(false);
    // Switching the parent off leaves the child's own switch on, so the child comes back with the
    // parent.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    root.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    // The only child has index 0; an index past either end gives null.
    EXPECT_EQ(root.GetChild(1), nullptr);
    EXPECT_EQ(root.GetChild(-1), nullptr);
}

} // namespace
