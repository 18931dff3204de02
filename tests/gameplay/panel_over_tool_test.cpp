// The settings panel opened and closed while a tool works on its own (the
// pin's scrape, the pliers' extraction): closing the panel gives back only
// the panel's hold, so the tool's work keeps the game locked until it ends
// and no tap gets through meanwhile.
#include "gameplay/authored_treatment.h"
#include "menus/setting_handler.h"
#include "platform/time/time.h"
#include "small_treatment.h"

namespace {

using zb::Object;
using zb::Vec3;

bool Locked(zb::World& w) {
    return GameState::Of(w).isDrag();
}

TEST(PanelOverTool, ThePinScrapeStaysLockedAfterThePanelClosesUntilItEnds) {
    treatment::Fixture f;
    f.Settle();
    auto& panel = f.Make("Settings").AddComponent<SettingHandler>();
    f.Step();
    Object* dirt = f.m->greenDirt.front();
    ASSERT_TRUE(f.UseTool(treatment::Fixture::kPinRest, treatment::Fixture::kPinTip,
                          dirt->position(), [&] { return Locked(f.w()); }, {0.5f, 0.1f, 0}));
    f.Release();

    f.Step(30);
    panel.SettingPanel();
    EXPECT_EQ(f.w().time().timeScale(), 0.0f);
    f.Step(120); // paused: the scrape waits
    panel.CrossBtn();
    EXPECT_EQ(f.w().time().timeScale(), 1.0f);
    ASSERT_TRUE(Locked(f.w())) << "the scrape's own hold is still there";

    // A tap on a live phase button does nothing while the scrape runs.
    Object* button = f.m->pinGrid;
    button->GetComponent<zb::Collider2D>()->SetEnabled(true);
    const int clicks = f.Sounds("Click");
    f.Tap(button->position());
    EXPECT_EQ(f.Sounds("Click"), clicks);
    EXPECT_TRUE(treatment::Fixture::ColliderOn(button)) << "the button was not used";

    // The whole scrape took its 3.2 s of game time, the paused frames aside.
    const int unlockedAfter = f.FramesUntil([&] { return !Locked(f.w()); });
    EXPECT_NEAR(30 + 2 + unlockedAfter, treatment::Frames(3.2), 3);
    EXPECT_FALSE(Locked(f.w()));
}

TEST(PanelOverTool, TheExtractionStaysLockedAfterThePanelClosesUntilItEnds) {
    authored::Scene s;
    s.PliersIn();
    PandaManager& m = *s.m;
    auto* panel = s.w().FindComponent<SettingHandler>();
    ASSERT_NE(panel, nullptr);
    Object* tooth = s.Tooth("damage teeth 1");
    const int hit = s.HoldPliersOn(tooth);
    s.t.UpAt({0, 3, 0});
    s.RunToFrame(hit + 70); // the pliers grip and the pull has begun
    ASSERT_TRUE(Locked(s.w()));

    panel->SettingPanel();
    s.t.Step(60);
    panel->CrossBtn();
    ASSERT_TRUE(Locked(s.w())) << "the extraction's own hold is still there";
    EXPECT_TRUE(tooth->activeSelf());

    Object* button = m.plierGrid;
    button->GetComponent<zb::Collider2D>()->SetEnabled(true);
    const int clicks = s.Count("Click");
    s.Tap(button);
    EXPECT_EQ(s.Count("Click"), clicks);
    EXPECT_TRUE(authored::ColliderOn(button)) << "the button was not used";

    for (int i = 0; i < 600 && tooth->activeSelf(); ++i) {
        EXPECT_TRUE(Locked(s.w()));
        s.t.Step();
    }
    EXPECT_FALSE(tooth->activeSelf()) << "the extraction ended";
    EXPECT_FALSE(Locked(s.w()));
}

} // namespace
