// The syringe and the pimples, and the end of the treatment.
#include "small_treatment.h"

#include "menus/loading_scene.h"
#include "platform/scene/scene_manager.h"

#include <fstream>

using treatment::Fixture;
using treatment::FixtureOptions;
using treatment::Frames;
using treatment::Near;
using zb::Object;
using zb::Vec3;

namespace {

// Every test gets its own fixture, already played up to the syringe phase with two pimples left.
// The order within a test matters: NeedleOn takes the syringe from its rest place, Release lifts
// the finger, and only then does Inject tap the plunger, which takes taps once the needle has
// stuck.
struct InjectionTest : ::testing::Test {
    void SetUp() override {
        f.Settle();
        f.ReachInjection();
        // Started by hand so that the later checks see the effect go from playing to stopped,
        // whatever the earlier phases left it doing.
        f.m->greenParticle->Play();
    }

    // Brings the needle onto `pimple` until it sticks there.
    void NeedleOn(Object* pimple) {
        // The arrow showing is taken as the sign that the needle has stuck. A failed assertion
        // here leaves only this helper, so the test body carries on after it.
        ASSERT_TRUE(f.UseTool(Fixture::kInjectionRest, Fixture::kNeedle, pimple->position(),
                              [this] { return f.m->arrowIndi->activeSelf(); }));
    }
    // Taps the plunger and waits until the syringe is back in the hand (or
    // has left, for the last pimple).
    void Inject() {
        // The plunger moves with the syringe, so its position is read at the moment of the tap.
        // The 4.5 seconds cover the whole sequence that the plunger test walks through in steps of
        // 1, 1.05, 1 and 1.5 seconds.
        f.Tap(f.plunger->position());
        f.Run(4.5);
    }

    Fixture f;
};

TEST_F(InjectionTest, NeedleSticksAndAReleaseAfterTheHitDoesNothing) {
    Object* pimple = f.m->pimples[0];
    const Vec3 at = pimple->position();
    const int taskBefore = f.Sounds("Task Complete");
    NeedleOn(pimple);
    EXPECT_EQ(f.Sounds("Task Complete"), taskBefore + 1);
    EXPECT_EQ(f.m->dragObject(), nullptr);
    // The syringe takes the pimple's x and y but its own depth of 1.
    EXPECT_TRUE(Near(f.m->injection->position(), {at.x, at.y, 1}));
    EXPECT_FALSE(Fixture::ColliderOn(f.m->injection));
    EXPECT_TRUE(Fixture::ColliderOn(f.plunger));
    EXPECT_FALSE(Fixture::AnimatorOn(pimple));
    EXPECT_FALSE(Fixture::AnimatorOn(f.m->injection));

    const int holdBefore = f.Sounds("Hold Releasing");
    f.Release();
    // Half a second gives a wrongly started trip home time to show up in the position.
    f.Run(0.5);
    EXPECT_EQ(f.Sounds("Hold Releasing"), holdBefore);
    EXPECT_TRUE(Near(f.m->injection->position(), {at.x, at.y, 1}));
}

TEST_F(InjectionTest, PlungerTreatsThePimpleAndTheSyringeComesBackToTheHand) {
    Object* pimple = f.m->pimples[0];
    NeedleOn(pimple);
    f.Release();
    // Read after the needle has stuck, as the push below is measured from where the plunger stands
    // on the pimple.
    const Vec3 plungerIn = f.plunger->position();
    const int clicks = f.Sounds("Click");
    f.Tap(plungerIn);
    EXPECT_EQ(f.Sounds("Click"), clicks + 1);
    EXPECT_TRUE(f.m->injecBottle->activeSelf());
    EXPECT_FALSE(f.m->arrowIndi->activeSelf());
    EXPECT_FALSE(Fixture::ColliderOn(f.plunger));
    f.Run(1);
    EXPECT_TRUE(Near(f.plunger->position(), plungerIn + Vec3{0.24f, 0.2f, 0}));
    EXPECT_FLOAT_EQ(f.m->InjecLiquid->localScale().x, 1);
    EXPECT_FLOAT_EQ(pimple->localScale().x, 0);
    EXPECT_TRUE(f.m->greenParticle->isPlaying());
    f.Tap(f.plunger->position()); // the plunger takes no second tap
    EXPECT_EQ(f.Sounds("Click"), clicks + 1);

    // The extra 0.05 puts these checks just past two seconds after the first tap, clear of the
    // frame on which the pimple leaves the list.
    f.Run(1.05);
    EXPECT_EQ(f.m->pimples.size(), 1u);
    EXPECT_FALSE(f.m->greenParticle->isPlaying());
    f.Run(1);
    // The syringe is now 0.67 right of and 0.02 above its rest place, squirting. Its collider is
    // on again, yet it is not in the hand until the next wait is over.
    EXPECT_TRUE(Near(f.m->injection->localPosition(),
                     {layout::kInjectionRest.x + 0.67f, layout::kInjectionRest.y + 0.02f, 1}));
    EXPECT_TRUE(Fixture::ColliderOn(f.m->injection));
    EXPECT_TRUE(f.m->injectParticles->isPlaying());
    EXPECT_EQ(f.m->dragObject(), nullptr);
    f.Run(1.5);
    // No press led to this: the game itself makes the syringe the dragged object, which is why the
    // press further down may land far from it.
    EXPECT_EQ(f.m->dragObject(), f.m->injection);
    EXPECT_TRUE(Near(f.plunger->position(), f.m->injection->position() + Vec3{1.7f, 0, 0}));
    EXPECT_FLOAT_EQ(f.m->InjecLiquid->localScale().x, 0);
    EXPECT_FALSE(f.m->injectParticles->isPlaying());
    EXPECT_TRUE(Fixture::AnimatorOn(f.m->injection));

    // Held anywhere it follows; the first release sends it home.
    const int holdBefore = f.Sounds("Hold Releasing");
    f.PressAt({0, -4, 0});
    // Taken after the press, so the drag is checked to keep whatever distance the syringe had from
    // the finger at that moment.
    const Vec3 offset = f.m->injection->position() - Vec3{0, -4, 0};
    f.DragTo({1, -4, 0}, 3);
    EXPECT_TRUE(Near(f.m->injection->position(), Vec3{1, -4, 0} + offset));
    f.Release();
    EXPECT_EQ(f.Sounds("Hold Releasing"), holdBefore + 1);
    EXPECT_TRUE(Near(f.m->injection->position(), Fixture::kInjectionRest));
    EXPECT_FALSE(f.m->greenParticle->isPlaying());
}

// Follows the end of the treatment in time: the syringe finishes after 4.5 seconds, the interior
// closes a second later, and the closed mouth and the next button appear 0.2 seconds after that.
TEST_F(InjectionTest, LastPimpleClosesTheMouth) {
    // Both pointers are taken up front because the list shrinks as pimples are treated, so index 1
    // would no longer exist after the first.
    Object* first = f.m->pimples[0];
    Object* last = f.m->pimples[1];
    NeedleOn(first);
    f.Release();
    Inject();
    // Needed before the second NeedleOn, which picks the syringe up at its rest place. After
    // Inject it is still in the hand.
    f.Release(); // the syringe goes home
    const int taskBefore = f.Sounds("Task Complete");
    NeedleOn(last);
    f.Release();
    f.Tap(f.plunger->position());
    // The tap was one frame ago; the plunger is back 4.5 s after it.
    EXPECT_NEAR(f.FramesUntil([this] { return f.m->endParticles->activeSelf(); }) + 1, Frames(4.5),
                3);
    // One sound is for the needle sticking and one for the last pimple being done; the count
    // before was taken ahead of NeedleOn.
    EXPECT_EQ(f.Sounds("Task Complete"), taskBefore + 2);
    EXPECT_TRUE(f.m->pimples.empty());
    EXPECT_EQ(f.m->dragObject(), nullptr);
    EXPECT_FALSE(Fixture::ColliderOn(f.m->injection));
    EXPECT_EQ(f.m->trayColl->parent(), f.m->openMouth);
    EXPECT_FALSE(f.m->greenParticle->isPlaying());
    EXPECT_TRUE(f.m->mouthInterior->activeSelf());

    EXPECT_NEAR(f.FramesUntil([this] { return !f.m->mouthInterior->activeSelf(); }), Frames(1), 2);
    EXPECT_TRUE(Near(f.m->injection->position(), {20.37f, -1.16f, 0}));
    EXPECT_FALSE(f.m->openMouth->activeSelf());
    EXPECT_FALSE(f.cheeks->activeSelf());
    EXPECT_EQ(f.PlayReports().back(), "Mouth Interior Completed Panda");
    EXPECT_FALSE(f.closedMouth->activeSelf());
    EXPECT_TRUE(f.m->setBtn->activeSelf());

    EXPECT_NEAR(f.FramesUntil([this] { return f.m->nextBtn->activeSelf(); }), Frames(0.2), 2);
    EXPECT_TRUE(f.closedMouth->activeSelf());
    EXPECT_FALSE(f.m->setBtn->activeSelf());
    auto* closed = f.closedMouth->GetComponent<zb::SpriteRenderer>();
    // Caught within a few frames of appearing, the closed mouth must still be nearly clear, which
    // shows that it fades in rather than popping up.
    EXPECT_LT(closed->color.a, 0.2f);
    f.Run(2);
    EXPECT_FLOAT_EQ(closed->color.a, 1);

    // Presses after the end do not bring the syringe back.
    f.PressAt(Fixture::kInjectionRest);
    f.DragTo({0, -3, 0}, 3);
    f.Release();
    EXPECT_TRUE(Near(f.m->injection->position(), {20.37f, -1.16f, 0}));
}

// Next, with small stand-in scenes for the build list.
struct NextTest : ::testing::Test {
    // Writes four scene files whose single object carries the file's index, such as {"objects":
    // [{"name": "scene 1"}]} for i = 1, so finding that object tells which scene was loaded. Each
    // stream is a temporary, closed at the end of its statement, so the file is complete before
    // anything loads it.
    static FixtureOptions WithScenes(const zbtest::TempDir& d) {
        FixtureOptions o;
        for (int i = 0; i < 4; ++i) {
            const std::string path = d / ("scene" + std::to_string(i) + ".json");
            std::ofstream(path) << R"({"objects": [{"name": "scene )" << i << R"("}]})";
            o.buildList.push_back(path);
        }
        return o;
    }
    void SetUp() override {
        f.Settle();
        // Called directly to reach the end of the treatment without playing the phases before it.
        f.m->OpenMouthClose();
        f.Run(0.5); // the closed mouth is still fading in
    }

    // Must stay declared before the fixture, which is built from its path and is destroyed first,
    // while the files still exist.
    zbtest::TempDir scenes{"next_button"};
    Fixture f{WithScenes(scenes)};
};

TEST_F(NextTest, NextDuringTheFadeReportsLogsAndSoundsBeforeTheLoadingScreen) {
    ASSERT_LT(f.closedMouth->GetComponent<zb::SpriteRenderer>()->color.a, 1);
    f.Tap(f.m->nextBtn->position());
    // Two indices are at work: scene 1 is the one loaded now, while sceneInd holds 2.
    EXPECT_EQ(GameState::Of(f.w()).sceneInd, 2);
    EXPECT_EQ(f.w().scenes().activeSceneIndex(), 1);
    EXPECT_NE(f.w().Find("scene 1"), nullptr);
    EXPECT_EQ(f.PlayReports().back(), "Game Play Completed Panda");

    // The whole trace is filtered, so the comparison checks both the order and that each of the
    // three happened exactly once.
    std::vector<std::string> order;
    for (const auto& line : f.Trace()) {
        if ((line.kind == "log" && line.name == "Game Play Completed Panda") ||
            (line.kind == "sound" && line.name == "Task Complete") ||
            (line.kind == "scene" && line.name == "1"))
            order.push_back(line.kind);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"log", "sound", "scene"}));
}

TEST_F(NextTest, NextUnderTheLockDoesNothing) {
    auto hold = f.w().modal().Hold("test");
    f.Tap(f.m->nextBtn->position());
    // Two more frames, so that a scene change put off to a later frame would be seen too.
    f.Step(2);
    EXPECT_EQ(f.w().Find("scene 1"), nullptr);
    EXPECT_FALSE(f.t.log().Contains("Game Play Completed Panda"));
    EXPECT_EQ(f.Sounds("Task Complete"), 0);
}

} // namespace
