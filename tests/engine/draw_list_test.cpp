// The frame's draw list: what is drawn, in which order, and where the visual
// poses put it.
#include "platform/render/animator.h"
#include "platform/render/canvas.h"
#include "platform/render/draw_list.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "support/engine_world.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Builds small worlds and checks the list that zb::BuildDrawList makes of them: names and order
// first, then centres, sizes and colours in screen pixels. A test creates objects, mostly through
// Sprite(), which uses the file name as object name too, steps the world where poses and clips
// have to advance, then builds the list. Poses show in the list alone; the pose tests read the
// transforms back to see them unchanged. Screen y grows downwards while world y grows upwards, so
// a lifted object has a smaller screen y.
zb::Object& Sprite(zbtest::EngineWorld& t, const char* file, int order,
                   zb::Object* parent = nullptr, zb::Vec3 at = {}) {
    zb::Object& o = t.w().CreateObject(file, parent);
    o.SetLocalPosition(at);
    auto& sr = o.AddComponent<zb::SpriteRenderer>();
    sr.sprite = file;
    sr.sortingOrder = order;
    return o;
}

// A sprite's item is named by its file and a label's by its text, so one list of strings can check
// both kinds.
std::vector<std::string> Names(const zb::DrawList& list) {
    std::vector<std::string> out;
    for (const auto& item : list.items)
        out.emplace_back(item.name);
    return out;
}

TEST(DrawList, WorldBySortingOrderThenHierarchyWithTheInterfaceOnTop) {
    zbtest::EngineWorld t;
    zb::Object& canvas = t.w().CreateObject("Canvas");
    // The lowest order in this world, and still ui.svg comes last: a canvas's order does not place
    // it among the world's sprites.
    canvas.AddComponent<zb::Canvas>().sortingOrder = -5;
    zb::Object& button = t.w().CreateObject("button", &canvas);
    button.AddComponent<zb::Image>().sprite = "ui.svg";
    // Orders are 2, 1, 1, 2. c.svg and b.svg come first; between equals the hierarchy decides, so
    // c.svg, inside the earlier a.svg, precedes b.svg, and a.svg precedes d.svg. A child with a
    // lower order is thus drawn before its parent.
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
        // The pose sits on the parent and the sprite on its child 2 units to the right. Pulse
        // scales by 1.4 around the parent, moving the child to 2 * 1.4 = 2.8; Wiggle turns it 45
        // degrees, to 2 * 0.7071 on both axes.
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

TEST(DrawList, AnAppearingClipShowsItsObjectAndChildrenOnlyWhilePlaying) {
    zbtest::EngineWorld t;
    zb::Object& layer = Sprite(t, "wince.svg", 5);
    Sprite(t, "tear.svg", 6, &layer);
    // The player sits on the layer alone, yet tear.svg, its child, has to come and go with it.
    auto& clip = layer.AddComponent<zb::ClipPlayer>();
    clip.pose = zb::PoseKind::Appear;
    clip.duration = 0.5f;
    Sprite(t, "face.svg", 2);
    // Builds a fresh list without stepping, so a change made by Stop() or SetEnabled() must show
    // at once.
    auto drawn = [&] {
        zb::DrawList list;
        zb::BuildDrawList(t.w(), list);
        return Names(list);
    };
    const std::vector<std::string> face{"face.svg"}, all{"face.svg", "wince.svg", "tear.svg"};
    t.Step();
    EXPECT_EQ(drawn(), face) << "unseen until played";
    clip.Play();
    t.Step(10);
    EXPECT_EQ(drawn(), all);
    t.Step(30); // past the half second
    EXPECT_FALSE(clip.isPlaying());
    EXPECT_EQ(drawn(), face);
    clip.loop = true;
    clip.Play();
    t.Step(90);
    EXPECT_EQ(drawn(), all) << "a looped clip stays until stopped";
    clip.Stop();
    EXPECT_EQ(drawn(), face);
    clip.SetEnabled(false);
    EXPECT_EQ(drawn(), all) << "a switched-off clip player leaves its object as it is";
}

TEST(DrawList, LabelsOnWorldObjectsSortWithTheSpritesAndFollowTheirPoses) {
    zbtest::EngineWorld t;
    // Font sizes are given for the reference size, so the checks below expect them doubled.
    t.w().screen() = {2720, 1536}; // twice the reference size
    zb::Object& sign = Sprite(t, "sign.svg", 5, nullptr, {1, 2, 0});
    sign.AddComponent<zb::Animator>().pose = zb::PoseKind::Bob;
    zb::Object& name = t.w().CreateObject("name", &sign);
    // The sign is at (1, 2), so the label's own place is (1, 1).
    name.SetLocalPosition({0, -1, 0});
    auto& label = name.AddComponent<zb::Text>();
    label.text = "Zunderbay";
    label.style = zb::TextStyle::Title;
    label.size = {4, 0.5f};
    // Between sign.svg at 5 and front.svg at 7, to show that labels and sprites share one order.
    label.sortingOrder = 6;
    Sprite(t, "front.svg", 7);
    zb::Object& canvas = t.w().CreateObject("Canvas");
    canvas.AddComponent<zb::Canvas>();
    zb::Object& button = t.w().CreateObject("button", &canvas);
    button.SetLocalPosition({100, 0, 0});
    auto& caption = button.AddComponent<zb::Text>();
    caption.text = "Later";
    caption.style = zb::TextStyle::Button;
    t.Step(16); // a quarter of the bob: the sign is lifted

    zb::DrawList list;
    zb::BuildDrawList(t.w(), list);
    ASSERT_EQ(Names(list),
              (std::vector<std::string>{"sign.svg", "Zunderbay", "front.svg", "Later"}))
        << "the interface label is drawn once, with the interface";
    const zb::DrawItem& sprite = list.items[0];
    const zb::DrawItem& world = list.items[1];
    float ppu = t.w().mainCamera()->PixelsPerUnit();
    EXPECT_NEAR(world.center.x, sprite.center.x, 0.01f);
    EXPECT_NEAR(world.center.y, sprite.center.y + ppu, 0.01f)
        << "one unit below the sign, lifted with it";
    // (1, 1) is where the label would be without the pose; the margin of one pixel keeps rounding
    // from passing as a lift.
    EXPECT_LT(world.center.y, t.ScreenOf({1, 1, 0}).y - 1) << "the bob lifts the label too";
    EXPECT_NEAR(world.size.x, 4 * ppu, 0.01f);
    EXPECT_NEAR(world.size.y, 0.5f * ppu, 0.01f);
    EXPECT_NEAR(world.fontPixels, 2 * zb::FontSize(zb::TextStyle::Title), 0.01f);
    EXPECT_NEAR(list.items[3].fontPixels, 2 * zb::FontSize(zb::TextStyle::Button), 0.01f);
    EXPECT_EQ(name.position(), (zb::Vec3{1, 1, 0})) << "gameplay still reads the transform";
}

} // namespace

namespace {

// The focus of key play is drawn last, above the interface, around its box:
// a dark frame with a bright one inside, unclipped by the bars.
TEST(DrawList, TheFocusFrameIsDrawnLastAroundItsBox) {
    zbtest::EngineWorld t;
    zb::Object& canvas = t.w().CreateObject("Canvas");
    canvas.AddComponent<zb::Canvas>().sortingOrder = 50;
    canvas.AddComponent<zb::Image>().sprite = "top.svg";
    zb::DrawList list;
    zb::BuildDrawList(t.w(), list);
    const size_t without = list.items.size();

    t.w().screen().focusShown = true;
    // x, y, width and height: the box runs from 400 to 600 across and from 300 to 400 down.
    t.w().screen().focus = {400, 300, 200, 100};
    // The same list is passed again; a build replaces its items, else the count would include the
    // old ones too.
    zb::BuildDrawList(t.w(), list);
    ASSERT_EQ(list.items.size(), without + 8) << "two frames of four bars";
    // Start beyond any real edge, so the first bar replaces all four.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (size_t i = without; i < list.items.size(); ++i) {
        const zb::DrawItem& bar = list.items[i];
        EXPECT_EQ(bar.kind, zb::DrawItem::Kind::Rect);
        EXPECT_FALSE(bar.clip);
        EXPECT_EQ(bar.color.a, 1);
        left = std::min(left, bar.center.x - bar.size.x / 2);
        right = std::max(right, bar.center.x + bar.size.x / 2);
        top = std::min(top, bar.center.y - bar.size.y / 2);
        bottom = std::max(bottom, bar.center.y + bar.size.y / 2);
    }
    // Around the box, clear of it, and big enough to see from a sofa.
    EXPECT_LE(left, 400 - 10);
    EXPECT_GE(right, 600 + 10);
    EXPECT_LE(top, 300 - 10);
    EXPECT_GE(bottom, 400 + 10);
    // The outer frame's four bars come first, so the bright ones are drawn over it; index 4 starts
    // the inner frame.
    const zb::DrawItem &outer = list.items[without], &inner = list.items[without + 4];
    // Bars lie flat or upright, so the shorter side is the thickness.
    EXPECT_GE(std::min(outer.size.x, outer.size.y), 12) << "a thick frame";
    EXPECT_GT(inner.color.r + inner.color.g, 1.5f) << "bright inside";
    EXPECT_LT(outer.color.r + outer.color.g + outer.color.b, 0.5f) << "dark outside";

    t.w().screen().focusShown = false;
    zb::BuildDrawList(t.w(), list);
    EXPECT_EQ(list.items.size(), without);
}

} // namespace
