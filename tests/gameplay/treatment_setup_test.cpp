// Start-up of the treatment on the real scene: the chosen patient grows,
// greets, and gets its mouth and the tool panel; the eyes follow the finger.
#include "gameplay/authored_treatment.h"

#include "gameplay/eye.h"
#include "platform/render/camera.h"

namespace authored {
namespace {

TEST(TreatmentSetup, OnlyTheChosenPatientIsShownAndReported) {
    const std::vector<std::string> names = {"panda", "tiger", "hippo", "bunny"};
    for (size_t chosen = 0; chosen < names.size(); ++chosen) {
        Scene s(static_cast<int>(chosen));
        s.t.Step();
        ASSERT_EQ(s.m->Animals.size(), names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(s.m->Animals[i]->name(), names[i]);
            EXPECT_EQ(s.m->Animals[i]->activeSelf(), i == chosen) << names[i];
        }
        ASSERT_EQ(s.t.analytics->events.size(), 1u);
        EXPECT_EQ(s.t.analytics->events[0].name, "GamePlay");
        EXPECT_EQ(s.t.analytics->events[0].params,
                  (zb::AnalyticsParams{
                      {"GamePlayStartWithLevel", "Game Play Started " + names[chosen]}}));
        EXPECT_TRUE(s.t.log().Contains("Game Play Started " + names[chosen]));
    }
}

TEST(TreatmentSetup, GreetsDuringTheGrowthAndBringsThePanelAfterIt) {
    Scene s;
    Object* body = s.Body();
    const float startScale = body->localScale().x;
    EXPECT_LT(startScale, 1);
    s.RunTo(1.8 - 1.0 / 60);
    EXPECT_EQ(s.Count("Animal Grown"), 0);
    s.t.Step();
    EXPECT_EQ(s.Count("Animal Grown"), 1);
    EXPECT_GT(body->localScale().x, startScale);
    EXPECT_LT(body->localScale().x, 1);

    // The mouth and the panel wait for the whole growth.
    s.RunTo(3 - 1.0 / 60);
    EXPECT_FALSE(s.m->openMouth->activeInHierarchy());
    EXPECT_EQ(s.m->grid->position().x, kPanelAway);
    s.t.Step();
    EXPECT_EQ(body->localScale().x, 1);
    EXPECT_TRUE(s.m->openMouth->activeInHierarchy());
    EXPECT_EQ(s.m->openMouth->parent(), body);
    EXPECT_TRUE(s.m->greenParticle->isPlaying());
    s.t.Step();
    EXPECT_GT(s.m->grid->position().x, kPanelAway);
    s.t.Run(1);
    EXPECT_EQ(s.m->grid->position().x, kPanelIn);

    // The chair moved out; the cheeks and the closed mouth are now the body's
    // children 2 and 3, where the end of the treatment looks for them.
    EXPECT_EQ(s.Patient()->GetChild(1)->name(), "chair");
    EXPECT_EQ(body->GetChild(2)->name(), "cheeks");
    EXPECT_EQ(body->GetChild(3)->name(), "closed mouth");
    EXPECT_EQ(s.m->openMouth->position(), Vec3(0.172f, -2.088f, 0));
}

TEST(TreatmentSetup, TheCameraKeepsItsAspectOnEveryScreenShape) {
    for (auto [w, h] : {std::pair{1000, 1000}, {2400, 1080}, {768, 1360}}) {
        Scene s;
        s.w().screen().width = w;
        s.w().screen().height = h;
        s.w().mainCamera()->aspect = 0;
        s.t.Step();
        EXPECT_EQ(s.w().mainCamera()->Aspect(), 1.7708334f) << w << "x" << h;
    }
}

TEST(TreatmentSetup, AnEyesLensStaysWithinItsReach) {
    Scene s;
    s.Grown();
    std::vector<std::pair<Eye*, Vec3>> lenses;
    for (Object* o : s.w().AllObjects())
        if (auto* eye = o->GetComponent<Eye>(); eye && o->activeInHierarchy())
            lenses.push_back({eye, eye->lensOriginalPlace});
    ASSERT_EQ(lenses.size(), 2u);
    for (const Vec3 p :
         {Vec3{8.5f, 4.8f, 0}, Vec3{-8.8f, -4.9f, 0}, Vec3{0, 0.5f, 0}, Vec3{0.01f, 0.02f, 0}}) {
        s.t.MoveTo(p);
        s.t.Step(3);
        for (auto [eye, rest] : lenses) {
            const float d = (eye->object().localPosition() - rest).Length();
            EXPECT_LE(d, 0.1f + 1e-6f);
        }
    }
    // Far away the lens sits at the edge of its reach.
    s.t.MoveTo({8.5f, 4.8f, 0});
    s.t.Step();
    for (auto [eye, rest] : lenses)
        EXPECT_NEAR((eye->object().localPosition() - rest).Length(), 0.1f, 1e-5f);
}

} // namespace
} // namespace authored
