// Every text label of every scene and pop-up, drawn by the SDL back end into
// a picture as the player sees it: its letters inside its box, on the plain
// inside of whatever it sits on (never on a frame's rim or across a
// decoration), and at its style's size, so that no panel mixes sizes.
#ifdef ZB_HAVE_SDL
#include "ads/mob_ads_network.h"
#include "desktop/ink_probe.h"
#include "menus/concent_and_policy.h"
#include "menus/parental_gate.h"
#include "platform/backends/sdl/font_lookup.h"
#include "platform/backends/sdl/text_fit.h"
#include "platform/render/draw_list.h"
#include "platform/render/text.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/prefs.h"
#include "platform/services/settings.h"
#include "platform/text/texts.h"
#include "support/po_file.h"
#include "support/test_world.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Box {
    int x0, y0, x1, y1; // inclusive pixels
    bool Contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// A label's box in whole pixels, with the pixel that anti-aliasing may
// touch around it.
Box BoxOf(const zb::DrawItem& item) {
    return {static_cast<int>(std::floor(item.center.x - item.size.x / 2)) - 1,
            static_cast<int>(std::floor(item.center.y - item.size.y / 2)) - 1,
            static_cast<int>(std::ceil(item.center.x + item.size.x / 2)),
            static_cast<int>(std::ceil(item.center.y + item.size.y / 2))};
}

class TextFits : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        font_ = new std::string(zb::sdl::FindFont(ZB_CONTENT_DIR, error));
        probe_ = new zbtest::InkProbe(*font_);
        fitter_ = new zb::sdl::TextFitter(*font_);
    }
    static void TearDownTestSuite() {
        delete fitter_;
        delete probe_;
        delete font_;
        fitter_ = nullptr;
        probe_ = nullptr;
        font_ = nullptr;
    }
    void SetUp() override {
        ASSERT_FALSE(font_->empty()) << "the tests need the font the game draws with "
                                        "(Debian package fonts-dejavu-core)";
        ASSERT_TRUE(probe_->ready());
    }

    // Draws the world's frame without its labels, then with each label that
    // `mine` picks alone, and checks where its letters land. Returns how
    // many labels were checked.
    // `floor`: the share of its style's size a label may shrink to (1: none).
    static size_t CheckFrame(const std::string& view, zbtest::TestWorld& t,
                             const std::function<bool(const zb::DrawItem&)>& mine,
                             double floor = 1) {
        zb::DrawList list;
        zb::BuildDrawList(t.w(), list);
        zb::DrawList bare = list;
        bare.items.clear();
        std::vector<std::pair<size_t, zb::DrawItem>> labels; // place among the rest, label
        for (const zb::DrawItem& item : list.items) {
            if (item.kind != zb::DrawItem::Kind::Text)
                bare.items.push_back(item);
            else if (mine(item))
                labels.emplace_back(bare.items.size(), item);
        }
        for (const auto& [place, l] : labels) {
            std::string what = view + ": \"" + std::string(l.name) + "\"";
            zbtest::Ink ink = probe_->Of(bare, place, l, t.log());
            Box box = BoxOf(l);
            std::vector<std::string> strays;
            for (const zbtest::Ink::Pixel& p : ink.pixels)
                if (!box.Contains(p.x, p.y) && strays.size() < 5)
                    strays.push_back("(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
            EXPECT_TRUE(strays.empty())
                << what << " has letters outside its box (" << box.x0 << ", " << box.y0 << ") to ("
                << box.x1 << ", " << box.y1 << "), at " << ::testing::PrintToString(strays);
            EXPECT_FALSE(ink.pixels.empty()) << what << " is not seen at all";
            if (ink.pixels.empty()) continue;
            // What the letters cover must be one plain colour: the frame's
            // inside, a button's face, the ribbon's band.
            zbtest::Plainness p = zbtest::PlainnessOf(ink);
            EXPECT_EQ(p.off, 0u) << what << " covers " << p.off << " of " << ink.pixels.size()
                                 << " pixels that are not its background " << zbtest::Hex(p.plain)
                                 << " (such as " << zbtest::Hex(p.worst)
                                 << "): it runs onto a frame or a picture";

            int px = static_cast<int>(std::lround(l.fontPixels));
            zb::sdl::TextFit fit =
                fitter_->Fit(l.name, px, static_cast<int>(std::floor(l.size.x + 0.01f)),
                             static_cast<int>(std::floor(l.size.y + 0.01f)));
            EXPECT_TRUE(fit.fits) << what << " does not fit its box";
            const int least = static_cast<int>(std::ceil(px * floor - 1e-6));
            EXPECT_GE(fit.pixels, least)
                << what << " had to shrink to fit its box: to " << fit.pixels << " px of " << px
                << " (no less than " << least << "): its size is " << fit.width << " x "
                << fit.height << ", the box " << l.size.x << " x " << l.size.y;
        }
        return labels.size();
    }

    // Every view of every scene in `language`: English at its styles' sizes,
    // the others no smaller than `floor` of them.
    static void CheckEveryView(const std::string& language, double floor);

    static std::string* font_;
    static zbtest::InkProbe* probe_;
    static zb::sdl::TextFitter* fitter_;
};

std::string* TextFits::font_ = nullptr;
zbtest::InkProbe* TextFits::probe_ = nullptr;
zb::sdl::TextFitter* TextFits::fitter_ = nullptr;

constexpr double kLanguageFloor = 0.8;

// A second start of the game: no first-start notice over the menu.
void Load(zbtest::TestWorld& t, const std::string& scene, const std::string& language = "en") {
    t.w().texts().SetFolder(ZB_LOCALE_DIR);
    std::string error;
    ASSERT_TRUE(t.w().texts().Use(language, &error)) << error;
    t.w().prefs().SetInt("AdsPopUp", 1);
    t.w().prefs().SetInt("ConsentSet", 1);
    zb::SceneLoader::LoadFile(t.w(), scene);
    t.Run(3); // past every intro
}

// The object that hides a label until a pop-up opens: its highest inactive
// ancestor (or itself); null when the label shows with the scene.
zb::Object* PopUpOf(zb::Object& o) {
    zb::Object* hidden = nullptr;
    for (zb::Object* a = &o; a; a = a->parent())
        if (!a->activeSelf()) hidden = a;
    return hidden;
}

TEST_F(TextFits, EveryLabelOfEveryScenePopUpAndPanel) {
    CheckEveryView("en", 1);
}

// A long German word may make a label smaller, but never unreadably so:
// four fifths of its style's size at least (then reflow or a wider box).
TEST_F(TextFits, EveryLabelInEveryLanguage) {
    for (const std::string& code : zbtest::Linguas())
        CheckEveryView(code, kLanguageFloor);
}

void TextFits::CheckEveryView(const std::string& language, double floor) {
    std::vector<std::string> scenes;
    for (const auto& e : std::filesystem::directory_iterator(ZB_CONTENT_DIR "/scenes"))
        if (e.path().extension() == ".json") scenes.push_back(e.path().string());
    std::sort(scenes.begin(), scenes.end());
    ASSERT_GE(scenes.size(), 4u);

    size_t views = 0, labels = 0;
    for (const std::string& scene : scenes) {
        std::string name = std::filesystem::path(scene).stem().string();
        // The views: the scene as it starts, then each pop-up open over it.
        std::vector<std::string> popUps{""};
        {
            zbtest::TestWorld t;
            Load(t, scene, language);
            for (zb::Object* o : t.w().AllObjects()) {
                if (!o->GetComponent<zb::Text>()) continue;
                ++labels;
                zb::Object* p = PopUpOf(*o);
                std::string key = p ? p->Path() : "";
                if (std::find(popUps.begin(), popUps.end(), key) == popUps.end())
                    popUps.push_back(key);
            }
        }
        for (const std::string& popUp : popUps) {
            zbtest::TestWorld t;
            Load(t, scene, language);
            std::vector<zb::Text*> texts; // the view's own labels
            for (zb::Object* o : t.w().AllObjects()) {
                zb::Object* p = PopUpOf(*o);
                if (auto* text = o->GetComponent<zb::Text>(); text && (p ? p->Path() : "") == popUp)
                    texts.push_back(text);
            }
            for (zb::Text* text : texts)
                for (zb::Object* a = &text->object(); a; a = a->parent())
                    a->SetActive(true);
            // Pop-ups that the game fills as it opens them are opened by it:
            // the parental gate asks its question, and a digit is typed; the
            // consent panel, opened to change the answer, shows the longest
            // answer in force.
            for (zb::Object* o : t.w().AllObjects()) {
                if (auto* gate = o->GetComponent<ParentalGate>();
                    gate && gate->panel && gate->panel->activeSelf()) {
                    gate->panel->SetActive(false);
                    gate->Ask({});
                    gate->Digit(8);
                }
                if (auto* consent = o->GetComponent<ConcentAndPolicy>();
                    consent && consent->consentPanel && consent->consentPanel->activeSelf()) {
                    t.w().prefs().SetInt("ConsentSet", 0);
                    t.w().settings().Set("parentalGate", false);
                    consent->ChangeConsent();
                    t.w().settings().Set("parentalGate", true);
                }
            }
            t.Step();
            std::string view =
                name + (popUp.empty() ? "" : " with " + popUp + " open") + " (" + language + ")";
            for (zb::Object* o : t.w().AllObjects()) {
                auto* text = o->GetComponent<zb::Text>();
                if (text && text->isActiveAndEnabled() && text->text.empty())
                    ADD_FAILURE() << view << ": " << o->Path()
                                  << " is empty: open its pop-up the way the game fills it";
            }
            const zb::Texts& shown = t.w().texts();
            size_t checked = CheckFrame(
                view, t,
                [&](const zb::DrawItem& item) {
                    return std::any_of(texts.begin(), texts.end(), [&](const zb::Text* text) {
                        return item.name.data() == shown.Shown(*text).data();
                    });
                },
                floor);
            EXPECT_EQ(checked, texts.size()) << view << ": every label is drawn";
            ++views;
        }
    }
    EXPECT_GT(labels, 0u);
    EXPECT_GT(views, scenes.size()) << "pop-ups were opened";
}

TEST_F(TextFits, TheTestAdsWords) {
    struct View {
        const char* name;
        std::function<void(zb::World&)> show;
    };
    zb::LocalAdSettings settings;
    settings.latency = 0.1;
    for (const View& v :
         {View{"the banner", [](zb::World&) {}},
          View{"an interstitial",
               [](zb::World& w) { MobAdsNetwork::instance(w)->ShowInterstitial(); }},
          View{"a rewarded ad",
               [](zb::World& w) { MobAdsNetwork::instance(w)->ShowRewardedAd([] {}, [] {}); }}}) {
        zbtest::TestWorldOptions o;
        o.localAds = settings;
        zbtest::TestWorld t(o);
        Load(t, ZB_CONTENT_DIR "/scenes/main_menu.json");
        ASSERT_TRUE(MobAdsNetwork::instance(t.w()));
        v.show(t.w());
        t.Run(1);
        // The network's own words, not the menu's labels under them, nor
        // the banner's under a full-screen ad.
        zb::DrawList probe;
        zb::BuildDrawList(t.w(), probe);
        const zb::AdOverlayView ad = zb::AdOverlayOf(t.w());
        auto own = [&](const zb::DrawItem& item) {
            if (ad.fullScreen && ad.bannerRect.Contains(item.center.x, item.center.y)) return false;
            for (const std::string& s : probe.strings)
                if (std::string_view(s) == item.name) return true;
            return false;
        };
        EXPECT_GE(CheckFrame(std::string("the main menu with ") + v.name, t, own), 1u);
    }
}

} // namespace
#endif
