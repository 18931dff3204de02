// The frame's draw list: what is drawn, in which order, and where the visual
// poses put it.
#include "platform/render/animator.h"
#include "platform/render/canvas.h"
#include "platform/render/draw_list.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "support/engine_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

zb::Object& Sprite(zbtest::EngineWorld& t, const char* file, int order,
                   zb::Object* parent = nullptr, zb::Vec3 at = {}) {
    zb::Object& o = t.w().CreateObject(file, parent);
    o.SetLocalPosition(at);
    auto& sr = o.AddComponent<zb::SpriteRenderer>();
    sr.sprite = file;
    sr.sortingOrder = order;
    return o;
}

std::vector<std::string> Names(const zb::DrawList& list) {
    std::vector<std::string> out;
    for (const auto& item : list.items)
        out.emplace_back(item.name);
    return out;
}

TEST(DrawList, WorldBySortingOrderThenHierarchyWithTheInterfaceOnTop) {
    zbtest::EngineWorld t;
    zb::Object& canvas = t.w().CreateObject("Canvas");
    canvas.AddComponent<zb::Canvas>().sortingOrder = -5;
    zb::Object& button = t.w().CreateObject("button", &canvas);
    button.AddComponent<zb::Image>().sprite = "ui.svg";
    zb::Object& a = Sprite(t, "a.svg", 2);
    Sprite(t, "c.svg", 1, &a);
    Sprite(t, "b.svg", 1);
    Sprite(t, "d.svg", 2);
    // Not drawn: hidden, transparent, disabled, no sprite, fill 0.
    Sprite(t, "hidden.svg", 0).SetActive(false);
    Sprite(t, "clear.svg", 0).GetComponent<zb::SpriteRenderer>()->color.a = 0;
    Sprite(t, "off.svg", 0).GetComponent<zb::SpriteRenderer>()->SetEnabled(false);
    Sprite(t, "", 0);
    zb::Object& empty = t.w().CreateObject("empty bar", &canvas);
    empty.AddComponent<zb::Image>().fillAmount = 0;
    t.Step();

    zb::DrawList list;
    zb::BuildDrawList(t.w(), list);
    EXPECT_EQ(Names(list),
              (std::vector<std::string>{"c.svg", "b.svg", "a.svg", "d.svg", "ui.svg"}));
}

TEST(DrawList, PosesMoveWhatIsDrawnButNotTheTransform) {
    struct Case {
        zb::PoseKind pose;
        float amount;
        zb::Vec3 drawnAt; // world point of the child's drawn centre
        float sizeFactor;
    };
    // A quarter of a cycle in, every pose is at its peak.
    for (const Case c :
         {Case{zb::PoseKind::Bob, 10, {2, 0.8f, 0}, 1},
          Case{zb::PoseKind::Sway, 10, {2.8f, 0, 0}, 1},
          Case{zb::PoseKind::Pulse, 5, {2.8f, 0, 0}, 1.4f},
          Case{zb::PoseKind::Wiggle, 7.5f, {2 * 0.7071068f, 2 * 0.7071068f, 0}, 1}}) {
        zbtest::EngineWorld t;
        zb::Object& parent = t.w().CreateObject("patient");
        auto& anim = parent.AddComponent<zb::Animator>();
        anim.pose = c.pose;
        anim.amount = c.amount;
        zb::Object& child = Sprite(t, "ear.svg", 0, &parent, {2, 0, 0});
        child.GetComponent<zb::SpriteRenderer>()->size = {1, 2};
        t.Step(16); // the first frame has no time
        zb::DrawList list;
        zb::BuildDrawList(t.w(), list);
        ASSERT_EQ(list.items.size(), 1u);
        const zb::DrawItem& item = list.items[0];
        zb::Vec2 expected = t.ScreenOf(c.drawnAt);
        float ppu = t.w().mainCamera()->PixelsPerUnit();
        EXPECT_NEAR(item.center.x, expected.x, 0.2f) << static_cast<int>(c.pose);
        EXPECT_NEAR(item.center.y, expected.y, 0.2f) << static_cast<int>(c.pose);
        EXPECT_NEAR(item.size.y, 2 * ppu * c.sizeFactor, 0.2f) << static_cast<int>(c.pose);
        EXPECT_EQ(child.position(), (zb::Vec3{2, 0, 0})) << "gameplay still reads the transform";
    }
}

} // namespace
