// Tweens: start values, eases, delays, callbacks, rotation modes, jumps.
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tweens.h"
#include "support/engine_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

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

// Removing what a tween writes (or the component it is linked to) cancels
// it at once: nothing more is written, no callback runs; the rest go on.
TEST_F(Tweening, RemovingATargetCancelsOnlyItsTweens) {
    zb::Object& o = Make();
    auto& sprite = o.AddComponent<zb::SpriteRenderer>();
    auto& image = o.AddComponent<zb::Image>();
    zb::Object& owner = Make("owner");
    auto& link = owner.AddComponent<zb::SpriteRenderer>();
    std::vector<std::string> done;
    auto note = [&](const char* what) { return [&done, what] { done.push_back(what); }; };
    tw().Fade(sprite, 0, 1).SetEase(zb::Ease::Linear).OnComplete(note("fade"));
    tw().Fill(image, 0, 1).OnComplete(note("fill"));
    tw().Move(o, {1, 0, 0}, 1).OnComplete(note("move"));
    tw().LocalMove(owner, {0, 1, 0}, 1).SetLink(link).OnComplete(note("linked"));
    tw().Scale(owner, 2, 1).OnComplete(note("scale"));
    t.Step(31);
    const float faded = sprite.color.a;
    t.w().Destroy(sprite);
    t.w().Destroy(link);
    sprite.color.a = 0.75f; // the sprite lives to the end of the frame
    // A tween made later looks after the fade's turn in the same step.
    float seen = -1;
    tw().Move(Make("look"), {0, 0, 0}, 0).OnComplete([&] { seen = sprite.color.a; });
    t.Step();
    EXPECT_EQ(seen, 0.75f) << "no write after the removal (was " << faded << ")";
    t.Run(1);
    EXPECT_EQ(done, (std::vector<std::string>{"fill", "move", "scale"}));
    EXPECT_EQ(o.position(), zb::Vec3(1, 0, 0));

    // A tween made for a target already going never writes or calls back.
    zb::Object& doomed = Make("doomed");
    t.w().Destroy(doomed);
    bool called = false;
    tw().Move(doomed, {5, 5, 0}, 0).OnComplete([&] { called = true; });
    t.Step();
    EXPECT_FALSE(called);
}

// Tweens of every kind that start and end in the same frame call back in the
// order they were made.
TEST_F(Tweening, CallbacksOfAllKindsComeInCreationOrder) {
    zb::Object& o = Make();
    auto& sprite = o.AddComponent<zb::SpriteRenderer>();
    auto& image = o.AddComponent<zb::Image>();
    std::vector<std::string> order;
    auto note = [&](std::string what) { return [&order, what] { order.push_back(what); }; };
    tw().Fill(image, 0, 0.5f).OnStart(note("fill start")).OnComplete(note("fill end"));
    tw().Move(o, {1, 0, 0}, 0.5f).OnStart(note("move start")).OnComplete(note("move end"));
    tw().Fade(sprite, 0, 0.5f).OnStart(note("fade start")).OnComplete(note("fade end"));
    tw().Color(image, {1, 0, 0, 1}, 0.5f)
        .OnStart(note("color start"))
        .OnComplete(note("color end"));
    tw().Rotate(o, {0, 0, 90}, 0.5f).OnStart(note("turn start")).OnComplete(note("turn end"));
    t.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"fill start", "move start", "fade start",
                                               "color start", "turn start"}));
    order.clear();
    t.Run(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"fill end", "move end", "fade end", "color end",
                                               "turn end"}));
}

// Callbacks of any size are kept whole, run once and let go of what they
// hold when they ran, when their tween is killed or its target goes; an
// empty std::function is no callback at all.
TEST_F(Tweening, CallbacksKeepWhatTheyCaptureUntilTheyAreDone) {
    auto held = std::make_shared<int>(0);
    struct Big {
        std::shared_ptr<int> held;
        char padding[200];
        void operator()() const { ++*held; }
    };
    zb::Object& a = Make("runs");
    zb::Object& b = Make("killed");
    zb::Object& c = Make("destroyed");
    tw().Move(a, {1, 0, 0}, 0.1f).OnStart([held] { ++*held; }).OnComplete(Big{held, {}});
    zb::TweenRef killed = tw().Move(b, {1, 0, 0}, 0.1f).OnComplete(Big{held, {}});
    tw().Scale(c, 2, 0.1f).OnComplete([held] { *held += 100; });
    tw().Scale(a, 2, 0.1f)
        .OnStart(std::function<void()>())
        .OnComplete(std::function<void()>([held] { ++*held; }));
    EXPECT_EQ(held.use_count(), 6);
    killed.Kill();
    t.w().Destroy(c);
    t.Run(0.2);
    tw().Purge();
    EXPECT_EQ(*held, 3);
    EXPECT_EQ(held.use_count(), 1);
}

// A tween restarted from its completion (a pulse) takes over the ended one's
// place, yet counts as made after everything made before it: it writes after
// them and calls back after them, and the ended one's handle stays dead.
TEST_F(Tweening, ARestartComesAfterTweensMadeBeforeIt) {
    zb::Object& o = Make();
    auto& sprite = o.AddComponent<zb::SpriteRenderer>();
    std::vector<std::string> order;
    zb::TweenRef again;
    zb::TweenRef first = tw().Fade(sprite, 0, 0.5f).SetEase(zb::Ease::Linear).OnComplete([&] {
        again = tw().Fade(sprite, 1, 0.5f).SetEase(zb::Ease::Linear).OnComplete([&] {
            order.push_back("again");
        });
    });
    tw().Fade(sprite, 0.5f, 1).SetEase(zb::Ease::Linear).OnComplete([&] {
        order.push_back("long");
    });
    t.Step(31); // the world's first frame has no time: the first ends on frame 31
    EXPECT_FALSE(first.alive());
    EXPECT_TRUE(again.alive());
    first.Kill(); // reaches nothing
    // The restart starts on frame 32 from what the long fade wrote before it
    // there, and writes after it from then on.
    t.Step(14);
    const float start = 1 - 0.5f * 31 / 60;
    EXPECT_NEAR(sprite.color.a, start + (1 - start) * 14 / 30, 1e-4)
        << "the long fade alone would write " << 1 - 0.5f * 44 / 60;
    t.Step(16); // frame 61: both end, the older first
    EXPECT_EQ(order, (std::vector<std::string>{"long", "again"}));
    EXPECT_EQ(sprite.color.a, 1.0f);
}

// A restart may write something else: the ended tween's target going no
// longer touches it, its own target going drops it, and one made for the
// target its callback just destroyed never runs.
TEST_F(Tweening, ARestartBelongsToWhatItWrites) {
    struct Case {
        const char* name;
        bool destroyOld, destroyNew, restartOnDestroyed;
        bool done;
    };
    for (const Case c : {Case{"old target goes", true, false, false, true},
                         Case{"new target goes", false, true, false, false},
                         Case{"restart on a target going", false, false, true, false}}) {
        zb::Object& a = Make("a");
        auto& first = a.AddComponent<zb::SpriteRenderer>();
        zb::Object& b = Make("b");
        auto& second = b.AddComponent<zb::SpriteRenderer>();
        bool done = false;
        tw().Fade(first, 0, 0.25f).OnComplete([&] {
            if (c.restartOnDestroyed) t.w().Destroy(b);
            tw().Fade(second, 0, 0.5f).OnComplete([&] { done = true; });
        });
        t.Run(0.5);
        if (c.destroyOld) t.w().Destroy(a);
        if (c.destroyNew) t.w().Destroy(b);
        t.Run(0.5);
        EXPECT_EQ(done, c.done) << c.name;
        if (c.done) {
            EXPECT_EQ(second.color.a, 0.0f) << c.name;
        }
        EXPECT_EQ(tw().active(), 0u) << c.name;
    }
}

// Frames in which no tween ends or calls back take a shorter road than
// frames with callbacks; both must write the same values, start delayed
// tweens and end long ones on the same frames, however long the run.
TEST_F(Tweening, QuietFramesAndBusyFramesWriteTheSame) {
    struct Run {
        zbtest::EngineWorld world;
        zb::Object* mover = nullptr;
        zb::SpriteRenderer* sprite = nullptr;
        std::vector<std::string> events;
        std::vector<float> alphas;
        std::vector<zb::Vec3> places;
        std::vector<zb::Color> colors;
        // Busy: a zero-length tween ends every frame and makes the next.
        void Chain(zb::Object& o) {
            world.w().tweens().Move(o, {0, 0, 0}, 0).OnComplete([this, &o] { Chain(o); });
        }
        explicit Run(bool busy) {
            zb::World& w = world.w();
            mover = &w.CreateObject("mover");
            sprite = &mover->AddComponent<zb::SpriteRenderer>();
            auto& tw = w.tweens();
            int frame = 0;
            auto note = [this, &frame](const char* what) {
                return [this, &frame, what] {
                    events.push_back(std::string(what) + " at " + std::to_string(frame));
                };
            };
            tw.Fade(*sprite, 0, 30).OnComplete(note("fade end"));
            tw.Move(*mover, {3, -2, 0}, 25).SetDelay(0.5f).OnStart(note("move start"));
            tw.Scale(*mover, 2, 0.1f).SetDelay(19.5f).OnStart(note("late scale start"));
            // No callbacks: these start in whatever frame comes.
            auto& image = mover->AddComponent<zb::Image>();
            tw.Fill(image, 0.5f, 3).SetDelay(1.25f);
            if (busy) Chain(w.CreateObject("busy"));
            for (frame = 0; frame < 60 * 32; ++frame) {
                if (frame == 100) tw.Color(image, {1, 0, 0, 0.5f}, 2);
                if (frame == 400) tw.Color(image, {0, 1, 0, 1}, 1).SetEase(zb::Ease::Linear);
                world.Step();
                alphas.push_back(sprite->color.a);
                alphas.push_back(image.fillAmount);
                places.push_back(mover->position());
                colors.push_back(image.color);
            }
        }
    };
    Run quiet(false), busy(true);
    EXPECT_EQ(quiet.events, busy.events);
    EXPECT_EQ(quiet.events.size(), 3u);
    for (size_t i = 0; i < quiet.places.size(); ++i) {
        ASSERT_EQ(quiet.alphas[2 * i], busy.alphas[2 * i]) << "frame " << i;
        ASSERT_EQ(quiet.alphas[2 * i + 1], busy.alphas[2 * i + 1]) << "frame " << i;
        ASSERT_EQ(quiet.places[i], busy.places[i]) << "frame " << i;
        ASSERT_EQ(quiet.colors[i], busy.colors[i]) << "frame " << i;
    }
}

} // namespace
