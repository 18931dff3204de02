// Tweens: start values, eases, delays, callbacks, rotation modes, jumps.
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tweens.h"
#include "support/engine_world.h"

#include <gtest/gtest.h>

namespace {

struct Tweening : ::testing::Test {
    zbtest::EngineWorld t;
    zb::Tweens& tw() { return t.w().tweens(); }
    zb::Object& Make(const char* name = "thing") { return t.w().CreateObject(name); }
    // Steps with a custom frame length.
    void StepBy(double dt, int frames) {
        for (int i = 0; i < frames; ++i)
            t.w().Step(dt);
    }
};

// Time is kept in floating seconds: small steps add up to the whole duration.
TEST_F(Tweening, EndsExactlyOnTargetWhateverTheStep) {
    struct Case {
        float duration;
        double step;
        int frames;
    };
    for (const Case c : {Case{0.1f, 0.005, 21}, Case{1.0f, 1.0 / 60, 61}, Case{0.5f, 0.1, 6}}) {
        zb::Object& o = Make();
        bool done = false;
        tw().Move(o, {3, -2, 0}, c.duration).OnComplete([&] { done = true; });
        StepBy(c.step, c.frames);
        EXPECT_TRUE(done) << "duration " << c.duration << " step " << c.step;
        EXPECT_EQ(o.position(), zb::Vec3(3, -2, 0));
    }
}

TEST_F(Tweening, EasesShapeTheWayButNotTheEnd) {
    zb::Object& lin = Make("linear");
    zb::Object& quad = Make("default");
    tw().LocalMove(lin, {1, 0, 0}, 1).SetEase(zb::Ease::Linear);
    tw().LocalMove(quad, {1, 0, 0}, 1);
    t.Step(31); // half way: t = 0.5
    EXPECT_NEAR(lin.localPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(quad.localPosition().x, 0.75f, 1e-4);
}

TEST_F(Tweening, StartValueIsReadWhenTheDelayEnds) {
    zb::Object& o = Make();
    int starts = 0;
    tw().Move(o, {10, 0, 0}, 1).SetDelay(0.5f).SetEase(zb::Ease::Linear).OnStart([&] { ++starts; });
    t.Step(16); // 0.25 s: still waiting
    EXPECT_EQ(starts, 0);
    o.SetPosition({4, 0, 0}); // moved by someone else during the delay
    t.Step(30);               // 0.75 s: started at 0.5 from x = 4
    EXPECT_EQ(starts, 1);
    EXPECT_NEAR(o.position().x, 4 + 6 * 0.25f, 1e-3);
}

TEST_F(Tweening, CompletionCanChainTheNextTweenInTheSameFrame) {
    zb::Object& o = Make();
    std::vector<std::string> order;
    tw().Move(o, {1, 0, 0}, 0.5f).SetEase(zb::Ease::Linear).OnComplete([&] {
        order.push_back("first done at " + std::to_string(o.position().x));
        tw().Move(o, {1, 2, 0}, 0.5f).SetEase(zb::Ease::Linear).OnComplete([&] {
            order.push_back("second done");
        });
    });
    t.Step(31);
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "first done at 1.000000");
    EXPECT_EQ(o.position(), zb::Vec3(1, 0, 0)) << "the chained tween starts from the end value";
    t.Step(30);
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(o.position(), zb::Vec3(1, 2, 0));
}

// Callbacks that kill other tweens or start many new ones while the list is
// walked neither skip nor run a tween twice.
TEST_F(Tweening, CallbacksMayKillAndStartTweensWhileTheListIsWalked) {
    zb::Object& a = Make("a");
    zb::Object& b = Make("b");
    zb::Object& c = Make("c");
    int bDone = 0, cDone = 0, spawned = 0;
    zb::TweenRef bRef;
    tw().Move(a, {1, 0, 0}, 0.25f).OnComplete([&] {
        bRef.Kill();
        for (int i = 0; i < 100; ++i)
            tw().Scale(a, 2, 0.1f).OnComplete([&] { ++spawned; });
    });
    bRef = tw().Move(b, {1, 0, 0}, 0.25f).OnComplete([&] { ++bDone; });
    tw().Move(c, {1, 0, 0}, 0.25f).OnComplete([&] { ++cDone; });
    t.Run(1);
    EXPECT_EQ(bDone, 0);
    EXPECT_EQ(cDone, 1);
    EXPECT_EQ(spawned, 100);
}

TEST_F(Tweening, ShortestRotationAndTheFullTurn) {
    zb::Object& shortWay = Make("short");
    zb::Object& fullTurn = Make("full");
    shortWay.SetRotation({0, 0, 350});
    tw().Rotate(shortWay, {0, 0, 10}, 1).SetEase(zb::Ease::Linear);
    tw().LocalRotate(fullTurn, {0, 0, 360}, 1, zb::RotateMode::FastBeyond360)
        .SetEase(zb::Ease::Linear);
    t.Step(31);
    EXPECT_NEAR(shortWay.rotation().z, 360, 1e-3) << "350 -> 10 passes through 0, not 180";
    EXPECT_NEAR(fullTurn.localRotation().z, 180, 1e-3);
    t.Step(30);
    EXPECT_NEAR(std::fmod(shortWay.rotation().z + 360, 360.0f), 10, 1e-3);
    EXPECT_FLOAT_EQ(fullTurn.localRotation().z, 360);
}

TEST_F(Tweening, LocalJumpHopsAndLands) {
    zb::Object& o = Make();
    tw().LocalJump(o, {4, 0, 0}, 4, 1, 1).SetEase(zb::Ease::Linear);
    t.Step(31);
    EXPECT_NEAR(o.localPosition().x, 2, 1e-3);
    EXPECT_NEAR(o.localPosition().y, 4, 1e-3) << "the top of a single hop is the jump power";
    t.Step(30);
    EXPECT_EQ(o.localPosition(), zb::Vec3(4, 0, 0));

    zb::Object& twice = Make("twice");
    tw().LocalJump(twice, {0, 0, 0}, 1, 2, 1).SetEase(zb::Ease::Linear);
    t.Step(30);
    EXPECT_NEAR(twice.localPosition().y, 0, 1e-3) << "two hops touch down half way";
}

TEST_F(Tweening, ComponentTweensAndGoneTargets) {
    zb::Object& o = Make();
    auto& sprite = o.AddComponent<zb::SpriteRenderer>();
    auto& image = o.AddComponent<zb::Image>();
    image.fillAmount = 0;
    tw().Fade(sprite, 0.5f, 1);
    tw().Fill(image, 1, 1);
    tw().Color(image, {1, 0, 0, 0.25f}, 1);
    t.Run(1.1);
    EXPECT_FLOAT_EQ(sprite.color.a, 0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount, 1);
    EXPECT_EQ(image.color, (zb::Color{1, 0, 0, 0.25f}));

    bool called = false;
    tw().Fade(sprite, 0, 1).OnComplete([&] { called = true; });
    t.Step(10);
    t.w().Destroy(o);
    t.Run(2);
    EXPECT_FALSE(called) << "a tween whose target is gone is dropped silently";
    EXPECT_EQ(tw().active(), 0u);
}

} // namespace
