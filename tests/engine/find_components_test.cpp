// Components looked up by type from the world's index: in hierarchy order
// whatever the order they were made in, derived classes found by their
// base, and nothing that is being destroyed or removed.
#include "platform/physics2d/collider.h"
#include "platform/render/sprite_renderer.h"
#include "support/engine_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Marker : zb::Component {
    std::string tag;
};
struct SpecialMarker : Marker {};

std::vector<std::string> Tags(const std::vector<Marker*>& found) {
    std::vector<std::string> out;
    for (const Marker* m : found)
        out.push_back(m->tag);
    return out;
}

TEST(FindComponents, InHierarchyOrderByTypeAndSkippingWhatGoes) {
    zbtest::EngineWorld t;
    zb::World& w = t.w();
    auto mark = [&](zb::Object& o, const char* tag, bool special = false) -> Marker& {
        Marker& m = special ? o.AddComponent<SpecialMarker>() : o.AddComponent<Marker>();
        m.tag = tag;
        return m;
    };
    zb::Object& first = w.CreateObject("first");
    zb::Object& second = w.CreateObject("second");
    zb::Object& child = w.CreateObject("child", &second);
    mark(child, "child");
    mark(second, "second");
    mark(first, "first a");
    mark(first, "first b", true);
    first.AddComponent<zb::BoxCollider2D>();
    EXPECT_EQ(Tags(w.FindComponents<Marker>()),
              (std::vector<std::string>{"first a", "first b", "second", "child"}));
    EXPECT_EQ(w.FindComponent<Marker>()->tag, "first a");
    const std::vector<SpecialMarker*> special = w.FindComponents<SpecialMarker>();
    ASSERT_EQ(special.size(), 1u);
    EXPECT_EQ(special[0]->tag, "first b");
    EXPECT_EQ(w.FindComponents<zb::Collider2D>().size(), 1u) << "a box is a collider";
    EXPECT_EQ(first.GetComponent<SpecialMarker>()->tag, "first b");
    EXPECT_EQ(first.GetComponent<zb::SpriteRenderer>(), nullptr);

    // Re-parenting changes the order; a removed component and an object
    // being destroyed drop out at once.
    child.SetParent(nullptr);
    second.SetParent(&first);
    EXPECT_EQ(Tags(w.FindComponents<Marker>()),
              (std::vector<std::string>{"first a", "first b", "second", "child"}));
    first.SetParent(&child);
    std::vector<Marker*> found;
    w.FindComponents(found);
    EXPECT_EQ(Tags(found), (std::vector<std::string>{"child", "first a", "first b", "second"}));
    w.Destroy(*first.GetComponent<Marker>());
    w.Destroy(second);
    w.FindComponents(found);
    EXPECT_EQ(Tags(found), (std::vector<std::string>{"child", "first b"}));
    t.Step();
    w.FindComponents(found);
    EXPECT_EQ(Tags(found), (std::vector<std::string>{"child", "first b"}));
    EXPECT_EQ(w.FindComponent<SpecialMarker>()->tag, "first b");
}

struct LateMarker : Marker {};
struct Unrelated : zb::Component {};

// The world remembers which classes answer a look-up: classes met after it,
// and one that had no component when it was first looked through, are still
// found once they have components.
TEST(FindComponents, ClassesMetLaterAreFound) {
    zbtest::EngineWorld t;
    zb::World& w = t.w();
    zb::Object& o = w.CreateObject("o");
    Unrelated& gone = o.AddComponent<Unrelated>();
    w.Destroy(gone);
    t.Step(); // the class of Unrelated is known and empty
    o.AddComponent<Marker>().tag = "early";
    EXPECT_EQ(Tags(w.FindComponents<Marker>()), (std::vector<std::string>{"early"}));
    EXPECT_EQ(w.FindComponent<Unrelated>(), nullptr);
    o.AddComponent<LateMarker>().tag = "late";
    o.AddComponent<Unrelated>();
    EXPECT_EQ(Tags(w.FindComponents<Marker>()), (std::vector<std::string>{"early", "late"}));
    EXPECT_NE(w.FindComponent<Unrelated>(), nullptr);
    EXPECT_EQ(w.FindComponent<LateMarker>()->tag, "late");
}

} // namespace
