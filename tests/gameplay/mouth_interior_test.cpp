// The inside of the mouth: the open-mouth button and the germs.
#include "small_treatment.h"

using treatment::Fixture;
using treatment::FixtureOptions;
using treatment::Near;
using zb::Object;
using zb::Vec3;

namespace {

// One germ more than the four that bring the syringe, so that a tap beyond the fourth can be
// tested.
FixtureOptions FiveGerms() {
    FixtureOptions o;
    o.germs = 5;
    return o;
}

// Each test starts with the open-mouth button ready but not yet tapped, so the interior is still
// hidden.
struct InteriorTest : ::testing::Test {
    void SetUp() override {
        f.Settle();
        f.ReachInterior();
    }
    int Reports(const std::string& text) {
        auto r = f.PlayReports();
        return static_cast<int>(std::count(r.begin(), r.end(), text));
    }
    Fixture f{FiveGerms()};
};

TEST_F(InteriorTest, OpenMouthButtonShowsTheInteriorOnceAndIgnoresLockedTaps) {
    const Vec3 button = f.m->openMouthBtn->position();
    auto hold = f.w().modal().Hold("test");
    f.Tap(button);
    EXPECT_FALSE(f.m->mouthInterior->activeSelf());
    EXPECT_EQ(f.Sounds("Click"), 0);
    // Ending the lock early lets the same tap be repeated in this test, showing that the lock
    // alone had stopped it.
    hold.End();

    f.Tap(button);
    EXPECT_TRUE(f.m->mouthInterior->activeSelf());
    EXPECT_EQ(f.Sounds("Click"), 1);
    EXPECT_EQ(f.PlayReports().back(), "Mouth Interior Started Panda");
    EXPECT_FALSE(Fixture::ColliderOn(f.m->openMouthBtn));
    EXPECT_FALSE(f.m->indiMouth->activeSelf());
    f.Tap(button);
    // The second tap lands on a button whose collider is off, so the report is still there only
    // once.
    EXPECT_EQ(Reports("Mouth Interior Started Panda"), 1);
}

TEST_F(InteriorTest, FourthGermBringsTheSyringeOnceAndAFifthDoesNothingMore) {
    f.Tap(f.m->openMouthBtn->position());
    // Kept from before the taps because a tapped germ drops 2 units, turns and shrinks, so its own
    // position no longer says where it began.
    std::vector<Vec3> start;
    for (Object* g : f.m->interiorGerms)
        start.push_back(g->position());
    // Four quick taps: their animations overlap, each on its own germ.
    for (int i = 0; i < 4; ++i)
        f.Tap(start[static_cast<size_t>(i)]);
    EXPECT_EQ(f.m->interiorgermsCount, 4);
    // Long enough for the last of the four animations to end and for the syringe to arrive at its
    // rest place.
    f.Run(1.6);
    for (int i = 0; i < 4; ++i) {
        Object* g = f.m->interiorGerms[static_cast<size_t>(i)];
        SCOPED_TRACE(g->name());
        EXPECT_FLOAT_EQ(g->rotation().z, 10);
        EXPECT_TRUE(Near(g->position(), start[static_cast<size_t>(i)] - Vec3{0, 2, 0}));
        EXPECT_FLOAT_EQ(g->localScale().x, 0.5f);
        EXPECT_FLOAT_EQ(g->GetComponent<zb::SpriteRenderer>()->color.a, 0);
        EXPECT_FALSE(Fixture::ColliderOn(g));
        EXPECT_FALSE(Fixture::AnimatorOn(g));
    }
    EXPECT_TRUE(Near(f.m->injection->position(), Fixture::kInjectionRest));

    // The child has taken the syringe elsewhere; a fifth germ leaves it be.
    f.m->injection->SetPosition({0, -4, 0});
    const int clicks = f.Sounds("Click");
    f.Tap(start[4]);
    EXPECT_EQ(f.m->interiorgermsCount, 5);
    EXPECT_EQ(f.Sounds("Click"), clicks + 1);
    // If the fifth germ brought the syringe in again, it would have moved from the spot it was put
    // in by now.
    f.Run(1.2);
    EXPECT_TRUE(Near(f.m->injection->position(), {0, -4, 0}));
    // A germ already gone takes no tap where it now lies.
    f.Tap(f.m->interiorGerms[0]->position());
    // The faded germ lies 2 units below its start and is still an active target in the list, but
    // with its collider off the tap changes neither the count nor the clicks.
    EXPECT_EQ(f.m->interiorgermsCount, 5);
    EXPECT_EQ(f.Sounds("Click"), clicks + 1);
}

} // namespace
