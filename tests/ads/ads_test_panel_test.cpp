// The developers' ads test panel: how it opens, its buttons and counters.
#include "ads/ads_calling_script.h"
#include "ads_fixture.h"
#include "platform/core/object.h"
#include "platform/render/canvas.h"
#include "platform/render/text.h"
#include "platform/services/settings.h"

namespace {

// Wraps an ads world and reaches the panel by object path. Load has to run before the other
// helpers, because they dereference what Find returns without a check.
struct Panel {
    explicit Panel(zb::LocalAdSettings s = {}) : w(s) {}
    void Load() {
        w.LoadService();
        zb::SceneLoader::LoadFile(w.t.w(), ZB_CONTENT_DIR "/scenes/prefabs/ads_test_panel.json");
        w.t.Step();
    }
    // Also used while the canvas is switched off, so the path lookup has to find inactive objects.
    zb::Object& canvas() { return *w.t.w().Find("AdsTestPanel/AdsTestCanvas"); }
    AdsCallingScript& script() { return *canvas().GetComponent<AdsCallingScript>(); }
    std::string Label(const char* name) {
        return w.t.w()
            .Find(std::string("AdsTestPanel/AdsTestCanvas/") + name)
            ->GetComponent<zb::Text>()
            ->text;
    }
    // Presses the button the way a player does: its canvas position is converted to screen
    // coordinates and a real pointer goes down and up there. The step after each half lets the
    // world handle it before the next one.
    void Click(const char* name) {
        zb::Object* button = w.t.w().Find(std::string("AdsTestPanel/AdsTestCanvas/") + name);
        ASSERT_NE(button, nullptr) << name;
        const zb::Vec3 p = button->position();
        const zb::Vec2 s = zb::Canvas::Of(*button)->CanvasToScreen({p.x, p.y});
        w.t.Down(s);
        w.t.Step();
        w.t.Up(s);
        w.t.Step();
    }
    adstest::AdsWorld w;
};

TEST(AdsTestPanel, StaysClosedUnlessADeveloperAsksForIt) {
    {
        Panel p;
        p.Load();
        EXPECT_FALSE(p.canvas().activeSelf());
    }
    {
        Panel p;
        // Set before Load, so that the value is in place when the panel starts.
        p.w.t.w().settings().Set("adsTestPanel", true);
        p.Load();
        EXPECT_TRUE(p.canvas().activeInHierarchy()) << "settings.json";
        p.Click("CloseButton");
        EXPECT_FALSE(p.canvas().activeSelf());
    }
    {
        zb::LocalAdSettings s;
        s.testPanel = true;
        Panel p(s);
        p.Load();
        EXPECT_TRUE(p.canvas().activeInHierarchy()) << "--ads panel=1";
    }
}

TEST(AdsTestPanel, ButtonsDriveTheServiceAndTheCountersCountOutcomes) {
    zb::LocalAdSettings s;
    s.testPanel = true;
    Panel p(s);
    p.Load();
    p.Click("InitializeButton");
    EXPECT_EQ(p.w.Lines("initialize").size(), 1u);
    // The click comes right after initialisation, before any load can finish, so it must count as
    // a failure at once.
    p.Click("RewardedButton"); // still loading
    EXPECT_EQ(p.script().fails, 1);
    EXPECT_EQ(p.Label("FailCount"), "1");

    // Gives the first loads time to finish, so the same button now succeeds.
    p.w.t.Run(1.1);
    p.Click("RewardedButton");
    p.w.t.Run(5.2); // watched to the end (headless)
    EXPECT_EQ(p.script().success, 1);
    EXPECT_EQ(p.Label("SuccessCount"), "1");

    p.Click("HideBannerButton");
    EXPECT_FALSE(zb::AdOverlayOf(p.w.t.w()).bannerShown);
    p.Click("ShowBannerButton");
    EXPECT_TRUE(zb::AdOverlayOf(p.w.t.w()).bannerShown);
    p.Click("InterstitialButton");
    EXPECT_TRUE(zb::AdOverlayOf(p.w.t.w()).fullScreen);
    // Lets the interstitial close by itself, as a full-screen ad would take the next click.
    p.w.t.Run(5.2);

    p.Click("InitializeButton");
    EXPECT_EQ(p.Label("SuccessCount"), "0");
    EXPECT_EQ(p.Label("FailCount"), "0");
    EXPECT_EQ(p.script().success, 1) << "only the labels start again";
    // The label goes from "0" to "2", not "1", because it shows the script's running total, which
    // the second initialisation left at 1.
    p.Click("RewardedButton");
    p.w.t.Run(5.2);
    EXPECT_EQ(p.Label("SuccessCount"), "2");
}

} // namespace
