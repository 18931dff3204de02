// The banner is a strip across the top of the window, drawn over the game:
// no part of a panel (the privacy, consent, gate, settings, exit and rate-us
// panels) may lie under it, at any window shape the game letterboxes to.
// Only the full-screen dims behind the panels reach under it.
#include "ads/mob_ads_network.h"
#include "menus/menu_harness.h"

namespace zbtest {
namespace {

struct Size {
    int w, h;
};

// 16:9 and near it at the banner's three heights (the smart banner is 32,
// 50 or 90 px by the window's height, so the tallest strip for the least
// canvas is just above each step), 4:3, wider and taller windows.
const Size kSizes[] = {{1360, 768},  {1366, 768},  {1280, 720}, {1282, 721},
                       {1920, 1080}, {640, 360},   {712, 401},  {1024, 768},
                       {800, 600},   {2560, 1080}, {768, 1024}, {1360, 800}};

// Objects of the panel at `path` drawn over the banner, as "name @ rect".
std::vector<std::string> UnderTheBanner(MenuRun& run, const std::string& path) {
    std::vector<std::string> found;
    const zb::AdOverlayView ad = zb::AdOverlayOf(run.w());
    if (!ad.bannerShown) {
        ADD_FAILURE() << "no banner on screen";
        return found;
    }
    const zb::Rect& b = ad.bannerRect;
    std::vector<zb::Object*> todo{&run.Get(path)};
    while (!todo.empty()) {
        zb::Object* o = todo.back();
        todo.pop_back();
        for (zb::Object* c : o->children())
            todo.push_back(c);
        if (!o->activeInHierarchy() || o->name() == "Dim") continue;
        const auto box = zb::ScreenBoxOf(run.w(), *o);
        if (!box) continue;
        if (box->x1 > b.x && box->x0 < b.x + b.w && box->y1 > b.y && box->y0 < b.y + b.h)
            found.push_back(o->Path() + " @ " + std::to_string(box->y0));
    }
    return found;
}

void CheckPanels(MenuRun& run, const std::vector<std::string>& panels) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        run.w().screen().width = s.w;
        run.w().screen().height = s.h;
        run.Step();
        for (const std::string& panel : panels) {
            SCOPED_TRACE(panel);
            zb::Object& o = run.Get(panel);
            const bool was = o.activeSelf();
            o.SetActive(true);
            const std::vector<std::string> under = UnderTheBanner(run, panel);
            EXPECT_TRUE(under.empty()) << testing::PrintToString(under);
            o.SetActive(was);
        }
    }
}

} // namespace

TEST(PanelsClearOfTheBanner, TheMenusPanels) {
    MenuRun run;
    run.LaunchLater();
    CheckPanels(run, {"PopupCanvas/PrivacyPolicyPanel", "PopupCanvas/PrivacyPanel",
                      "PopupCanvas/ConsentPanel", "PopupCanvas/ExitPopUp", MenuRun::kGate,
                      "SettingsCanvas/SettingPanel"});
}

TEST(PanelsClearOfTheBanner, TheRateUsPopUpAndTheGateOverIt) {
    MenuRun run;
    run.ToSelection();
    // The banner goes at the end of the loading screen; shown again as a
    // developer's test panel could.
    MobAdsNetwork::instance(run.w())->showBanner();
    CheckPanels(run, {"RateUsCanvas/RateUsPopUp", MenuRun::kGate, "SettingsCanvas/SettingPanel"});
}

} // namespace zbtest
