// What the engine keeps between reads (world placement, reachability,
// collider bounds) follows every change of the object, of an ancestor and of
// the hierarchy itself, to the last bit of what a fresh walk up the parents
// gives.
#include "platform/physics2d/collider.h"
#include "support/engine_world.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The placement computed from the local values alone, walking up the
// parents each time, as the engine computed it before keeping anything.
zb::Vec3 FreshPoint(const zb::Object& o, zb::Vec3 p) {
    // Each level scales, then turns, then moves the point, and hands the result to its parent. The
    // order matters: with scale 2 and position (3, 0), the point (1, 0) becomes (5, 0), while
    // moving first would give (8, 0). Only x and y are turned; z is just scaled and moved.
    for (const zb::Object* x = &o; x; x = x->parent()) {
        zb::Vec3 s = zb::Vec3::Scale(p, x->localScale());
        zb::Vec2 r = zb::RotateDeg({s.x, s.y}, x->localRotation().z);
        p = {r.x + x->localPosition().x, r.y + x->localPosition().y, s.z + x->localPosition().z};
    }
    return p;
}
// An object's local position is already in its parent's space, so the walk starts at the parent.
// Starting at the object itself would wrongly apply its own scale and rotation to its position.
zb::Vec3 FreshPosition(const zb::Object& o) {
    return o.parent() ? FreshPoint(*o.parent(), o.localPosition()) : o.localPosition();
}
// Angles are summed from the root down and not wrapped to one turn. Float addition depends on
// grouping, so the kept value must be summed in the same order to compare equal.
zb::Vec3 FreshRotation(const zb::Object& o) {
    return o.parent() ? FreshRotation(*o.parent()) + o.localRotation() : o.localRotation();
}
// Scales multiply axis by axis from the root down. Rotations between the levels play no part, so
// this is not the exact size of a turned child under an uneven scale.
zb::Vec3 FreshScale(const zb::Object& o) {
    return o.parent() ? zb::Vec3::Scale(FreshScale(*o.parent()), o.localScale()) : o.localScale();
}
// Turned boxes need all four corners, since any of them may be the outermost. Bit 0 of i picks the
// x side and bit 1 the y side: with size (3, 0.5) and offset (-1, 0.25), i = 0 gives (-2.5, 0) and
// i = 3 gives (0.5, 0.5).
zb::Bounds FreshBounds(const zb::BoxCollider2D& c) {
    const zb::Object& o = c.object();
    zb::Bounds b;
    for (int i = 0; i < 4; ++i) {
        zb::Vec3 corner{c.offset.x + (i % 2 ? 1 : -1) * c.size.x / 2,
                        c.offset.y + (i / 2 ? 1 : -1) * c.size.y / 2, 0};
        zb::Vec3 w = FreshPoint(o, corner);
        // The first corner sets both ends, so that whatever the box starts with cannot widen it.
        if (i == 0) b.min = b.max = w;
        b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), 0};
        b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), 0};
    }
    // The box is flat: both ends take the depth of the object, not that of the corners.
    b.min.z = b.max.z = FreshPosition(o).z;
    return b;
}
// One inactive or doomed object anywhere up the chain is enough to make everything below it
// unreachable.
bool FreshReachable(const zb::Object& o) {
    for (const zb::Object* x = &o; x; x = x->parent())
        if (!x->activeSelf() || x->destroyPending()) return false;
    return true;
}

std::string Show(const zb::Vec3& v) {
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

// Two roots, a chain under the first and a collider at its end; every step
// changes one thing, after everything was read (and so kept) once.
TEST(KeptPlacement, FollowsEveryChangeOfTheObjectItsAncestorsAndItsParent) {
    zbtest::EngineWorld t;
    zb::World& w = t.w();
    zb::Object& root = w.CreateObject("root");
    zb::Object& other = w.CreateObject("other");
    zb::Object& mid = w.CreateObject("mid", &root);
    zb::Object& leaf = w.CreateObject("leaf", &mid);
    auto& box = leaf.AddComponent<zb::BoxCollider2D>();
    root.SetLocalPosition({1, 2, 0});
    mid.SetLocalPosition({0.5f, -1, 0.25f});
    leaf.SetLocalPosition({2, 0, 0});
    other.SetLocalPosition({-3, 1, 0});
    // The second root is turned from the start, so moving the leaf under it with its world
    // placement kept has to work out new local values.
    other.SetLocalRotation({0, 0, 33});

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps build on each other and run in this order. Later ones rely on the parents set by
    // earlier ones, so moving or removing one changes what the rest exercise.
    const std::vector<Step> steps = {
        {"the root moves",
         [&] {
             root.SetLocalPosition({-2, 0.5f, 0});
         }},
        {"the middle turns",
         [&] {
             mid.SetLocalRotation({0, 0, 37.5f});
         }},
        {"the root scales",
         [&] {
             root.SetLocalScale({1.5f, 0.75f, 1});
         }},
        {"the root turns to -0",
         [&] {
             // -0 compares equal to 0 although its sign bit differs, so a test for "unchanged" by
             // value and one by bits disagree here.
             root.SetLocalRotation({0, 0, -0.0f});
         }},
        {"the leaf is placed in the world",
         [&] {
             // A world position has to be turned into a local one through a rotated middle and an
             // unevenly scaled root. The check below compares the kept value with a walk over the
             // resulting local values, not with (4, -3) itself.
             leaf.SetPosition({4, -3, 0});
         }},
        {"the leaf turns in the world",
         [&] {
             leaf.SetRotation({0, 0, 200});
         }},
        {"the leaf moves to the other root", [&] { leaf.SetParent(&other, true); }},
        {"its new parent turns",
         [&] {
             other.SetLocalRotation({0, 0, -80});
         }},
        {"its old one moves (nothing to follow)",
         [&] {
             // The leaf now hangs under the other root, so its placement must stay as it was while
             // the middle's own changes.
             mid.SetLocalPosition({9, 9, 0});
         }},
        {"the middle goes under the other root", [&] { mid.SetParent(&other, false); }},
        {"the leaf goes back under the middle", [&] { leaf.SetParent(&mid, false); }},
        {"the other root scales",
         [&] {
             // By now the chain is other, middle, leaf, so this change must reach two levels down.
             other.SetLocalScale({2, 2, 2});
         }},
        {"the collider grows",
         [&] {
             // The size is assigned on the collider and the object is not touched, so the bounds
             // must notice changes of their own as well as those of the placement.
             box.size = {3, 0.5f};
         }},
        {"the collider moves on its object",
         [&] {
             box.offset = {-1, 0.25f};
         }},
        {"the middle goes to the scene root", [&] { mid.SetParent(nullptr, true); }},
    };
    for (const Step& s : steps) {
        // Reading first is what gives the test its force. Without a kept value, the read after the
        // change would compute afresh and a missed update would go unnoticed.
        for (const zb::Object* o : {&root, &other, &mid, &leaf}) {
            (void)o->position(); // read, so that it is kept
            (void)o->rotation();
            (void)o->lossyScale();
        }
        (void)box.bounds();
        s.change();
        for (const zb::Object* o : {&root, &other, &mid, &leaf}) {
            SCOPED_TRACE(std::string(s.what) + ": " + o->name());
            // The comparison is exact, with no tolerance, so the engine must do the same float
            // operations in the same order as the Fresh functions.
            EXPECT_EQ(o->position(), FreshPosition(*o))
                << Show(o->position()) << " instead of " << Show(FreshPosition(*o));
            EXPECT_EQ(o->rotation(), FreshRotation(*o));
            EXPECT_EQ(o->lossyScale(), FreshScale(*o));
        }
        const zb::Bounds kept = box.bounds(), fresh = FreshBounds(box);
        EXPECT_TRUE(kept.min == fresh.min && kept.max == fresh.max)
            << s.what << ": bounds " << Show(kept.min) << " .. " << Show(kept.max) << " instead of "
            << Show(fresh.min) << " .. " << Show(fresh.max);
    }
}

TEST(KeptPlacement, ReachabilityFollowsActivationParentsAndDestruction) {
    zbtest::EngineWorld t;
    zb::World& w = t.w();
    zb::Object& a = w.CreateObject("a");
    zb::Object& b = w.CreateObject("b", &a);
    zb::Object& c = w.CreateObject("c", &b);
    zb::Object& off = w.CreateObject("off");
    off.SetActive(false);
    auto& box = c.AddComponent<zb::BoxCollider2D>();
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // The steps add up. The object c goes from under b to a, then to `off`, then back to b, so it
    // gains and loses reachability through its parents as well as through activation.
    const std::vector<Step> steps = {
        {"the grandparent goes off", [&] { a.SetActive(false); }},
        {"and on again", [&] { a.SetActive(true); }},
        {"the parent goes off", [&] { b.SetActive(false); }},
        {"the object moves out from under it", [&] { c.SetParent(&a); }},
        {"and under an inactive root", [&] { c.SetParent(&off); }},
        {"that root goes on", [&] { off.SetActive(true); }},
        {"the object goes back under the parent, still off", [&] { c.SetParent(&b); }},
        {"the parent goes on", [&] { b.SetActive(true); }},
        {"the grandparent is destroyed", [&] { w.Destroy(a); }},
    };
    for (const Step& s : steps) {
        for (const zb::Object* o : {&a, &b, &c, &off})
            (void)o->activeInHierarchy();
        // No frame is stepped in this test. After the last step the destroyed objects are only
        // marked, so the references to them can still be read.
        s.change();
        // All four are checked each time, so a change that wrongly spreads to an unrelated object
        // shows up too.
        for (const zb::Object* o : {&a, &b, &c, &off})
            EXPECT_EQ(o->activeInHierarchy(), FreshReachable(*o)) << s.what << ": " << o->name();
        EXPECT_EQ(box.live(), FreshReachable(c)) << s.what;
    }
}

} // namespace
