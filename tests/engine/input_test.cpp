// The pointer's frame states, pointer events on colliders and interface
// elements, and the camera's screen-to-world conversion with bars.
#include "platform/input/pointer_router.h"
#include "platform/physics2d/collider.h"
#include "platform/render/button.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "support/engine_world.h"
#include "support/probe.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

using zbtest::Probe;

// Feeds raw pointer and key events into a world and checks what its input, camera and pointer
// router make of them. Events are pushed first and take effect at the next Step(), so a test
// alternates between pushing and stepping. Frame states are read from zb::Input after each step.
// In the event tests the Probes of the targets write to one journal as "tag:event", so the order
// of its entries shows who got what and when.
TEST(Pointer, DownHeldAndReleasedFrames) {
    zbtest::EngineWorld t;
    zb::Input& in = t.w().input();
    t.Down({100, 100});
    // The release is held back to the next frame, else the press would never be seen as held by
    // code that looks once a frame.
    t.Up({100, 100}); // a tap inside one frame
    t.Step();
    EXPECT_TRUE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_FALSE(in.pointerUp());
    t.Step();
    EXPECT_FALSE(in.pointerDown());
    EXPECT_FALSE(in.pointerHeld()) << "in the frame of release it no longer counts as held";
    EXPECT_TRUE(in.pointerUp());
    t.Step();
    EXPECT_FALSE(in.pointerUp());
    t.Move({5, 6});
    t.Step();
    EXPECT_EQ(in.pointer().x, 5);
    EXPECT_FALSE(in.pointerHeld());

    t.w().input().Push({zb::InputEvent::Type::KeyDown, 0, 0, zb::Key::Escape});
    t.Step();
    EXPECT_TRUE(in.GetKeyDown(zb::Key::Escape));
    // No key event came in between, so the key stays held but its press is no longer new.
    t.Step();
    EXPECT_TRUE(in.GetKey(zb::Key::Escape));
    EXPECT_FALSE(in.GetKeyDown(zb::Key::Escape));
}

// Backspace is the back key as Escape is; every other key stands for itself.
TEST(Keys, EachKeyIsItsOwnAndBackspaceIsTheBackKey) {
    using zb::Key;
    struct Case {
        Key pressed;
        // Backspace shows two keys; the pairing goes one way, as Escape does not show Backspace.
        std::vector<Key> seen; // GetKeyDown true in the press's frame
    };
    const Case cases[] = {
        {Key::Escape, {Key::Escape}}, {Key::Backspace, {Key::Backspace, Key::Escape}},
        {Key::Enter, {Key::Enter}},   {Key::Space, {Key::Space}},
        {Key::Left, {Key::Left}},     {Key::Down, {Key::Down}},
    };
    const Key all[] = {Key::Escape, Key::Backspace, Key::Enter, Key::Space,
                       Key::Left,   Key::Right,     Key::Up,    Key::Down};
    for (const Case& c : cases) {
        zbtest::EngineWorld t;
        const zb::Input& in = t.w().input();
        t.w().input().Push({zb::InputEvent::Type::KeyDown, 0, 0, c.pressed});
        t.Step();
        for (Key k : all) {
            const bool want = std::find(c.seen.begin(), c.seen.end(), k) != c.seen.end();
            EXPECT_EQ(in.GetKeyDown(k), want) << zb::KeyName(c.pressed) << " / " << zb::KeyName(k);
            EXPECT_EQ(in.GetKey(k), want) << zb::KeyName(c.pressed) << " / " << zb::KeyName(k);
        }
        t.w().input().Push({zb::InputEvent::Type::KeyUp, 0, 0, c.pressed});
        t.Step();
        for (Key k : all)
            EXPECT_FALSE(in.GetKey(k))
                << zb::KeyName(c.pressed) << " released / " << zb::KeyName(k);
    }
}

TEST(Pointer, ScreenToWorldWithBarsOnAnyWindowShape) {
    struct Case {
        int w, h;
        zb::Vec2 screen;
        zb::Vec3 world;
    };
    // The view reaches 5 units up and down from the centre and is 85:48 wide, the shape of 1360 x
    // 768: half its width is about 8.85.
    const float halfWidth = 5 * 85.0f / 48.0f;
    for (const Case c :
         {Case{1360, 768, {680, 384}, {0, 0, 0}}, Case{1360, 768, {0, 0}, {-halfWidth, 5, 0}},
          Case{1920, 768, {280, 768}, {-halfWidth, -5, 0}},    // pillarbox: 280 px bars
          Case{1360, 1000, {1360, 116}, {halfWidth, 5, 0}}}) { // letterbox
        // The picture keeps its shape and is centred: 1920 wide leaves (1920 - 1360) / 2 = 280 at
        // each side, and 1000 high leaves (1000 - 768) / 2 = 116 above and below. Those points are
        // thus corners of the view.
        zbtest::EngineWorld t;
        t.w().screen().width = c.w;
        t.w().screen().height = c.h;
        zb::Vec3 p = t.w().mainCamera()->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(p.x, c.world.x, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(p.y, c.world.y, 1e-3) << c.w << "x" << c.h;
        EXPECT_EQ(p.z, 0);
    }
}

struct PointerEvents : ::testing::Test {
    PointerEvents() { Probe::Register(t.registry); }
    zbtest::EngineWorld t;
    std::vector<std::string> journal;
    // The targets are all at the origin with 2 by 2 boxes, so they overlap and only drawing order
    // can choose between them. Without a sprite, sortingOrder is ignored.
    Probe& Target(const char* name, int sortingOrder, bool withSprite = true) {
        zb::Object& o = t.w().CreateObject(name);
        o.AddComponent<zb::BoxCollider2D>().size = {2, 2};
        if (withSprite) o.AddComponent<zb::SpriteRenderer>().sortingOrder = sortingOrder;
        auto& p = o.AddComponent<Probe>();
        p.journal = &journal;
        p.tag = name;
        return p;
    }
};

TEST_F(PointerEvents, DownGoesToTheTopmostAndDragAndUpFollowIt) {
    Target("low", 1);
    Target("high", 5);
    Target("bare", 0, false);
    t.Step();
    journal.clear();
    t.DownAt({0, 0, 0});
    t.Step();
    // Outside the box, which reaches 1 unit from the origin: the pressed object keeps the pointer.
    // As the release is off it, it gets up but no click.
    t.MoveTo({5, 5, 0});
    t.Step();
    t.UpAt({5, 5, 0});
    t.Step();
    std::vector<std::string> pointer;
    for (const auto& j : journal)
        if (j.find("update") == std::string::npos) pointer.push_back(j);
    EXPECT_EQ(pointer,
              (std::vector<std::string>{"high:down", "high:drag", "high:drag", "high:up"}));
}

TEST_F(PointerEvents, InterfaceComesFirstAndButtonsClickOnRelease) {
    Target("world", 100);
    zb::Object& canvas = t.w().CreateObject("Canvas");
    canvas.AddComponent<zb::Canvas>();
    zb::Object& buttonObj = t.w().CreateObject("Button", &canvas);
    buttonObj.AddComponent<zb::Image>().size = {200, 200};
    auto& button = buttonObj.AddComponent<zb::Button>();
    zb::Object& receiver = t.w().CreateObject("Receiver");
    auto& probe = receiver.AddComponent<Probe>();
    button.onClick.push_back({&receiver, "Count", zb::ButtonCall::Arg::Int, 4, false});
    t.Step();
    journal.clear();

    // The middle of the 1360 x 768 screen, where the world target lies too.
    t.Down({680, 384});
    t.Step();
    EXPECT_EQ(probe.intCalls, 0) << "a button clicks on release";
    t.Up({680, 384});
    t.Step();
    EXPECT_EQ(probe.lastInt, 4);
    for (const auto& j : journal)
        EXPECT_EQ(j.find("world:down"), std::string::npos);

    button.interactable = false;
    t.Down({680, 384});
    t.Step();
    t.Up({680, 384});
    t.Step();
    EXPECT_EQ(probe.intCalls, 1) << "not interactable: no click";
    button.interactable = true;
    t.Down({680, 384});
    t.Step();
    t.Up({1000, 100}); // released elsewhere
    t.Step();
    EXPECT_EQ(probe.intCalls, 1);
}

// The router knows no element kinds: any layer may take the pointer, by its
// band and order, for as long as it is added.
TEST_F(PointerEvents, AnAddedLayerTakesThePressByItsBandAndOrder) {
    // Answers with a fixed object wherever the pointer is, so band and order alone decide.
    struct Layer : zb::PointerLayer {
        Band band = Band::Interface;
        int order = 0;
        zb::Object* answer = nullptr;
        Band pointerBand() const override { return band; }
        int pointerOrder() const override { return order; }
        zb::Object* PointerHit(zb::Vec2) const override { return answer; }
    };
    Target("world", 100);
    Layer over, under;
    over.answer = &Target("over", 0, false).object();
    under.answer = &Target("under", 0, false).object();
    under.order = -1;
    t.w().pointer().Add(under);
    t.w().pointer().Add(over);
    t.Step();
    // One press and one release on the spot: down and drag come in the first frame, up and click
    // in the second.
    auto tap = [&] {
        journal.clear();
        t.DownAt({0, 0, 0});
        t.Step();
        t.UpAt({0, 0, 0});
        t.Step();
        std::vector<std::string> pointer;
        for (const auto& j : journal)
            if (j.find("update") == std::string::npos) pointer.push_back(j);
        return pointer;
    };
    EXPECT_EQ(tap(), (std::vector<std::string>{"over:down", "over:drag", "over:up", "over:click"}));
    // The band is changed after Add(), so the router has to ask for it anew at a press.
    over.band = zb::PointerLayer::Band::World; // now below the other layer
    EXPECT_EQ(tap(),
              (std::vector<std::string>{"under:down", "under:drag", "under:up", "under:click"}));
    // The layers live on this test's stack and the world outlives them, so both have to be taken
    // out. What is left is the colliders, where world has the only sprite and wins.
    t.w().pointer().Remove(under);
    t.w().pointer().Remove(over);
    EXPECT_EQ(tap(),
              (std::vector<std::string>{"world:down", "world:drag", "world:up", "world:click"}));
}

} // namespace
