// The later phases on the authored treatment scene: the mouth interior, the
// injections and Next for every patient, and the Home button's fresh count.
// Each test starts from the state the earlier phases leave behind.
#include "treatment_driver.h"

#include "app/session.h"

#include "gameplay/collision_teeth.h"
#include "gameplay/drag_teeth.h"
#include "gameplay/panda_manager.h"
#include "gameplay/treatment_layout.h"
#include "menus/loading_scene.h"
#include "menus/selection_manager.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"

using treatment::Driver;
using treatment::Near;
using zb::Object;
using zb::Vec3;

namespace {

zbtest::TestWorldOptions SceneOptions() {
    zbtest::TestWorldOptions o;
    o.withCamera = false; // the scene's own camera
    const std::string dir = std::string(ZB_CONTENT_DIR) + "/scenes/";
    o.buildList = {dir + "main_menu.json", dir + "loading.json", dir + "selection.json",
                   dir + "treatment.json"};
    return o;
}

// Canvas units (1360 x 768, origin at the centre, y up) to screen pixels.
zb::Vec2 CanvasToScreen(float x, float y) {
    return {680 + x, 384 - y};
}

Vec3 Centre(Object* o) {
    const zb::Bounds b = o->GetComponent<zb::Collider2D>()->bounds();
    return (b.min + b.max) * 0.5f;
}

struct SceneRun : Driver {
    explicit SceneRun(int animal) : Driver(SceneOptions()) {
        GameState::Of(t.w()).selectedAnimal = animal;
        Open();
    }
    void Open() {
        w().scenes().LoadNow(3);
        m = w().FindComponent<PandaManager>();
        Settle();
    }
    Object* Body() { return m->Animals[GameState::Of(t.w()).selectedAnimal]->GetChild(0); }
    std::string Name() { return m->Animals[GameState::Of(t.w()).selectedAnimal]->name(); }

    // What the pliers leave: the damaged teeth gone, the panel away, the
    // tray in with its teeth live.
    void ReachTray() {
        for (Object* d : m->damagedTeeths)
            d->SetActive(false);
        m->damagedTeeths.clear();
        m->placingPoints.clear();
        for (Object* tool : {m->paste, m->brush, m->plier})
            tool->GetComponent<zb::Collider2D>()->SetEnabled(false);
        m->grid->SetPosition({-16.48f, 0, 0});
        m->Tray->SetPosition({-6.16f, 0, 0});
        for (Object* tooth : m->trayColl->children())
            tooth->GetComponent<zb::Collider2D>()->SetEnabled(true);
    }
    // What the last mended crack leaves: the open-mouth button live.
    void ReachInterior() {
        ReachTray();
        m->Tray->SetPosition({-16, 0, 0});
        for (Object* d : m->greenDirt)
            d->SetActive(false);
        m->greenDirt.clear();
        m->cracks.clear();
        m->teethPuzzle.clear();
        m->pin->GetComponent<zb::Collider2D>()->SetEnabled(false);
        m->scanner->SetPosition({16.75f, -2.59f, 0});
        m->openMouthBtn->GetComponent<zb::Collider2D>()->SetEnabled(true);
        m->indiMouth->SetActive(true);
    }
    // Drags a tray tooth into its gap and lets go.
    void Seat(Object* tooth) {
        PressAt(tooth->position());
        DragTo(tooth->GetComponent<Drag_Teeth>()->myMainObj->position(), 30);
        Release();
    }

    PandaManager* m = nullptr;
};

class TreatmentEnd : public ::testing::TestWithParam<int> {};

TEST_P(TreatmentEnd, InteriorInjectionsAndNextCloseTheTreatment) {
    SceneRun s(GetParam());
    PandaManager& m = *s.m;
    const std::string name = s.Name();
    s.ReachInterior();

    s.Tap(m.openMouthBtn->position());
    ASSERT_TRUE(m.mouthInterior->activeSelf());
    EXPECT_EQ(s.PlayReports().back(), "Mouth Interior Started " + name);
    for (Object* germ : m.interiorGerms)
        s.Tap(germ->position());
    EXPECT_EQ(m.interiorgermsCount, 4);
    s.Run(1.1);
    ASSERT_TRUE(Near(m.injection->position(), layout::kInjectionRest));

    while (!m.pimples.empty()) {
        Object* pimple = m.pimples.front();
        const Vec3 grab = Centre(m.injection);
        s.PressAt(grab);
        ASSERT_EQ(m.dragObject(), m.injection);
        s.DragTo(grab + (pimple->position() - m.injecColl->position()));
        ASSERT_TRUE(s.HoldUntil([&m] { return m.arrowIndi->activeSelf(); }));
        s.Release();
        s.Tap(m.injection->GetChild(1)->position());
        s.Run(4.6);
        if (!m.pimples.empty()) s.Tap({0, 4.5f, 0}); // back to its resting place
    }
    const int closing = s.FramesUntil([&m] { return m.nextBtn->activeSelf(); }, 120);
    EXPECT_GT(closing, 0);
    EXPECT_FALSE(m.mouthInterior->activeSelf());
    EXPECT_FALSE(m.openMouth->activeSelf());
    EXPECT_FALSE(s.Body()->GetChild(2)->activeSelf());
    EXPECT_TRUE(s.Body()->GetChild(3)->activeSelf());
    EXPECT_FALSE(m.setBtn->activeSelf());
    EXPECT_EQ(s.PlayReports().back(), "Mouth Interior Completed " + name);

    s.t.Down(CanvasToScreen(560, -270));
    s.Step();
    s.t.Up(CanvasToScreen(560, -270));
    s.Step(2); // the treatment scene and its objects are gone now
    EXPECT_EQ(s.w().scenes().activeSceneIndex(), 1);
    EXPECT_EQ(GameState::Of(s.w()).sceneInd, 2);
    EXPECT_EQ(s.PlayReports().back(), "Game Play Completed " + name);
    EXPECT_EQ(s.t.log().ErrorCount(), 0);
}

// Named by the patient's place in the treatment scene's list, which the
// scene data decides.
std::string PatientName(const ::testing::TestParamInfo<int>& info) {
    return "Patient" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Patients, TreatmentEnd,
                         ::testing::Range(0, app::PatientCount(zbtest::BuildTreeContent())),
                         PatientName);

TEST(HomeMidTreatment, HomeMidTrayStageLeavesTheNextTreatmentCountingFromZero) {
    SceneRun s(0);
    s.ReachTray();
    s.Seat(s.m->trayColl->GetChild(0));
    ASSERT_EQ(GameState::Of(s.w()).completedTask, 1);

    const zb::Vec3 settings = s.m->setBtn->position(); // canvas units
    s.t.Down(CanvasToScreen(settings.x, settings.y));
    s.Step();
    s.t.Up(CanvasToScreen(settings.x, settings.y));
    s.Step();
    s.t.Down(CanvasToScreen(0, -130)); // Home
    s.Step();
    s.t.Up(CanvasToScreen(0, -130));
    s.Step(2);
    EXPECT_EQ(s.w().scenes().activeSceneIndex(), 1);
    EXPECT_EQ(GameState::Of(s.w()).completedTask, 0);
    EXPECT_FLOAT_EQ(s.w().time().timeScale(), 1);

    // A fresh treatment: the first tooth counts 1, the second ends the stage.
    s.Open();
    s.ReachTray();
    const int taskBefore = s.Sounds("Task Complete");
    s.Seat(s.m->trayColl->GetChild(0));
    EXPECT_EQ(GameState::Of(s.w()).completedTask, 1);
    EXPECT_EQ(s.Sounds("Task Complete"), taskBefore);
    s.Seat(s.m->trayColl->GetChild(0));
    EXPECT_EQ(GameState::Of(s.w()).completedTask, 0);
    EXPECT_EQ(s.Sounds("Task Complete"), taskBefore + 1);
}

} // namespace
