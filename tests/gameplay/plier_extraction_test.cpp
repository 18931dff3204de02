// Pulling the two damaged teeth on the real scene.
#include "gameplay/authored_treatment.h"

namespace authored {
namespace {

// Frames from the hit, at 60 frames a second; the approach starts moving in
// the frame of the hit.
struct Extraction {
    const char* tooth;
    Vec3 grip;
    int lockFrame;
    std::vector<int> plierSounds;
    int endFrame;
    Vec3 thrownTo; // local to the patient
    float finalTurn;
};
// Test listings name the tooth instead of printing the case's bytes.
void PrintTo(const Extraction& e, std::ostream* os) {
    *os << e.tooth;
}

class ToothExtraction : public testing::TestWithParam<Extraction> {};

TEST_P(ToothExtraction, TheScriptPullsTheToothOnItsTimeline) {
    const Extraction& x = GetParam();
    Scene s;
    s.PliersIn();
    PandaManager& m = *s.m;
    Object* tooth = s.Tooth(x.tooth);
    Object* other =
        s.Tooth(x.tooth == std::string("damage teeth 1") ? "damage teeth 2" : "damage teeth 1");
    ASSERT_TRUE(tooth && other);
    ASSERT_TRUE(Near(m.plier->position(), kPliersRest));

    const int hit = s.HoldPliersOn(tooth);
    EXPECT_FALSE(m.upperIndi->activeSelf());
    EXPECT_TRUE(AnimatorOn(other)); // the hint of the other tooth plays on
    // Letting go now does not interrupt the script.
    s.t.UpAt({0, 3, 0});
    s.t.Step();
    EXPECT_EQ(s.Count("Hold Releasing"), 0);

    s.RunToFrame(hit + x.lockFrame - 1);
    EXPECT_EQ(GameState::Of(s.w()).isDrag(), x.lockFrame == 0);
    s.RunToFrame(hit + 59);
    EXPECT_TRUE(GameState::Of(s.w()).isDrag());
    EXPECT_TRUE(Near(m.plier->position(), x.grip));

    s.RunToFrame(hit + x.endFrame - 1);
    EXPECT_TRUE(tooth->activeSelf());
    EXPECT_EQ(tooth->parent(), s.Patient());
    EXPECT_TRUE(GameState::Of(s.w()).isDrag());
    s.t.Step();
    std::vector<int> plier;
    for (int f : s.StartFrames("Plier"))
        plier.push_back(f - hit);
    EXPECT_EQ(plier, x.plierSounds);
    EXPECT_FALSE(tooth->activeSelf());
    EXPECT_FALSE(ColliderOn(tooth));
    EXPECT_TRUE(Near(tooth->localPosition(), x.thrownTo));
    EXPECT_TRUE(Near(tooth->localScale(), {0.4f, 0.4f, 0.4f}));
    EXPECT_EQ(m.damagedTeeths, std::vector<Object*>{other});
    EXPECT_EQ(m.placingPoints.size(), 1u);
    EXPECT_FALSE(GameState::Of(s.w()).isDrag());
    EXPECT_TRUE(Near(m.plier->position(), kPliersRest));
    EXPECT_TRUE(ColliderOn(m.plier));
    EXPECT_TRUE(AnimatorOn(m.plier));
    EXPECT_EQ(s.Body()->rotation().z, 0);
    EXPECT_EQ(s.Count("Task Complete", hit), 0);

    s.t.Run(1);
    // The body's shake settles a moment after the last wiggle.
    EXPECT_NEAR(m.plier->rotation().z, x.finalTurn, 0.5f);
    // Ready for the other tooth.
    s.HoldPliersOn(other);
    EXPECT_EQ(m.dragObject(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    BothTeeth, ToothExtraction,
    testing::Values(
        Extraction{"damage teeth 2",
                   {-1.257f, -2.376f, 0},
                   59,
                   {107, 155, 203},
                   407,
                   {-3.93f, -0.74f, 0},
                   -7},
        Extraction{
            "damage teeth 1", {1.601f, -1.8f, 0}, 0, {144, 240}, 396, {4.06f, -2.79f, 0}, 0}),
    [](const testing::TestParamInfo<Extraction>& info) {
        return info.param.tooth[13] == '1' ? "Tooth1" : "Tooth2";
    });

// During the approach to "damage teeth 2" the input is not locked yet and the
// pliers' collider is on: a new press on them must neither start a second
// extraction nor change the tooth being pulled.
TEST(PlierApproach, APressDuringTheApproachStartsNoSecondExtraction) {
    Scene s;
    s.PliersIn();
    PandaManager& m = *s.m;
    Object* lower = s.Tooth("damage teeth 2");
    Object* upper = s.Tooth("damage teeth 1");
    const int hit = s.HoldPliersOn(lower);
    s.t.UpAt({0, 3, 0});
    s.t.Step();
    const int pulled = m.randomTeeth;
    ASSERT_EQ(m.damagedTeeths[pulled], lower);

    s.RunToFrame(hit + 20);
    ASSERT_FALSE(GameState::Of(s.w()).isDrag());
    const Vec3 grab = Centre(m.plier);
    s.Grab(grab);
    s.t.MoveTo(grab + (Centre(upper) - Centre(m.plierColl)));
    for (int i = 0; i < 30; ++i) {
        s.t.Step();
        EXPECT_EQ(m.dragObject(), nullptr);
        EXPECT_EQ(m.randomTeeth, pulled);
    }
    s.t.UpAt({0, 3, 0});
    s.RunToFrame(hit + 407);
    EXPECT_EQ(s.Count("Hold Releasing"), 0);
    EXPECT_EQ(s.StartFrames("Plier").size(), 3u);
    EXPECT_TRUE(upper->activeSelf());
    EXPECT_EQ(upper->parent(), m.pilerTeeths);
    EXPECT_EQ(m.damagedTeeths, std::vector<Object*>{upper});
    EXPECT_TRUE(Near(m.plier->position(), kPliersRest));
    EXPECT_FALSE(GameState::Of(s.w()).isDrag());
}

// Each script knows its tooth by its place in the scene's list, not by its
// name: renamed teeth are pulled on their own timelines all the same.
TEST(PlierScripts, RenamedTeethArePulledByTheirOwnScripts) {
    Scene s;
    s.PliersIn();
    PandaManager& m = *s.m;
    Object* upper = s.Tooth("damage teeth 1");
    Object* lower = s.Tooth("damage teeth 2");
    upper->SetName("upper");
    lower->SetName("lower");
    const int hit = s.HoldPliersOn(upper);
    s.t.UpAt({0, 3, 0});
    s.RunToFrame(hit + 59);
    EXPECT_TRUE(GameState::Of(s.w()).isDrag());
    EXPECT_TRUE(Near(m.plier->position(), {1.601f, -1.8f, 0})) << "the upper tooth's grip";
    s.RunToFrame(hit + 400);
    EXPECT_FALSE(upper->activeSelf());
    EXPECT_EQ(m.damagedTeeths, std::vector<Object*>{lower});
}

TEST(PlierPhaseEnd, TheLastToothBringsTheTrayWithItsTeethLive) {
    Scene s;
    s.PliersIn();
    PandaManager& m = *s.m;
    int hit = s.HoldPliersOn(s.Tooth("damage teeth 2"));
    s.t.UpAt({0, 3, 0});
    s.RunToFrame(hit + 408);
    hit = s.HoldPliersOn(s.Tooth("damage teeth 1"));
    s.t.UpAt({0, 3, 0});
    const int end = hit + 396;
    s.RunToFrame(end);
    EXPECT_TRUE(m.damagedTeeths.empty());
    EXPECT_EQ(s.StartFrames("Task Complete", hit), std::vector<int>{end});
    EXPECT_TRUE(m.endParticles->activeSelf());
    // The finished pliers leave out of reach: a press on them as they go
    // takes nothing.
    EXPECT_FALSE(ColliderOn(m.plier));
    s.RunToFrame(end + 20);
    s.Grab(Centre(m.plier));
    s.t.Step();
    EXPECT_EQ(m.dragObject(), nullptr);
    s.t.UpAt({0, 3, 0});

    ASSERT_FALSE(m.trayColl->children().empty());
    s.RunToFrame(end + 59);
    for (Object* child : m.trayColl->children())
        EXPECT_FALSE(ColliderOn(child));
    s.RunToFrame(end + 60);
    EXPECT_TRUE(Near(m.plier->position(), {14.27f, -1.7f, 0}));
    for (Object* child : m.trayColl->children())
        EXPECT_TRUE(ColliderOn(child)) << child->name();
    s.t.Step(10);
    EXPECT_GT(m.Tray->position().x, -16);
    EXPECT_LT(m.Tray->position().x, -6.16f);
    for (Object* child : m.trayColl->children())
        EXPECT_TRUE(ColliderOn(child)) << child->name();
    s.t.Run(1);
    EXPECT_EQ(m.Tray->position(), Vec3(-6.16f, 0, 0));
}

} // namespace
} // namespace authored
