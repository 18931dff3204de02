// Heap allocations counted over windows of steady frames: none in the
// treatment as the game runs it (its ad service running, its ads loaded)
// nor in building what a frame draws, the ad overlay included. A count, not
// a timing: any allocation in the window fails, with the frames it came in.
#include "ads/mob_ads_network.h"
#include "alloc_counter.h"
#include "app/autoplay.h"
#include "app/session.h"
#include "platform/core/object.h"
#include "platform/render/canvas.h"
#include "platform/render/draw_list.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdk/local_ads.h"
#include "services/scenes.h"
#include "support/engine_world.h"
#include "support/helpers.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs `frames` frames and says which ones allocated, and how often.
template <class Frame> std::string AllocationsOver(int frames, Frame&& frame) {
    std::vector<std::pair<int, size_t>> found;
    for (int i = 0; i < frames; ++i) {
        const size_t before = zbbench::AllocationCount();
        frame();
        const size_t made = zbbench::AllocationCount() - before;
        if (made) found.emplace_back(i, made);
    }
    std::string report;
    for (size_t k = 0; k < found.size() && k < 10; ++k)
        report += "frame " + std::to_string(found[k].first) + ": " +
                  std::to_string(found[k].second) + "; ";
    if (found.size() > 10) report += "and " + std::to_string(found.size() - 10) + " more frames";
    return report;
}

// Lends the autoplay bot the pointer until `stop` says so.
class BotUntil : public app::Driver {
public:
    BotUntil(std::unique_ptr<app::Driver> bot, std::function<bool(app::Session&)> stop)
        : bot_(std::move(bot)), stop_(std::move(stop)) {}
    void BeforeFrame(app::Session& s) override {
        if (!stopped_ && stop_(s)) stopped_ = true;
        if (!stopped_) bot_->BeforeFrame(s);
    }

private:
    std::unique_ptr<app::Driver> bot_;
    std::function<bool(app::Session&)> stop_;
    bool stopped_ = false;
};

// The treatment waiting for the child; with `keys`, the child has pressed a
// key and the focus frame is shown over the next thing to do.
void SteadyTreatment(bool keys) {
    zbtest::TempDir dir(keys ? "steady_treatment_keys" : "steady_treatment");
    app::Options options;
    options.headless = true;
    options.dataDir = dir / "data";
    options.content = zbtest::BuildTreeContent();
    std::string error;
    auto session = app::Session::Create(options, {}, error);
    ASSERT_TRUE(session) << error;
    // The bot plays the menu and picks the first patient, as a child would,
    // and lets go as the treatment loads.
    session->AddDriver(std::make_unique<BotUntil>(app::MakeAutoplay(options), [](app::Session& s) {
        return s.world().scenes().activeSceneIndex() == kTreatmentScene;
    }));
    zb::World& w = session->world();
    for (int i = 0; i < 60 * 60 && w.scenes().activeSceneIndex() != kTreatmentScene; ++i)
        ASSERT_TRUE(session->Frame(1.0 / 60));
    ASSERT_EQ(w.scenes().activeSceneIndex(), kTreatmentScene);
    // The patient grows, greets and opens its mouth; then nothing happens
    // until the child acts.
    zb::DrawList list;
    if (keys) {
        session->Feed({zb::InputEvent::Type::KeyDown, 0, 0, zb::Key::Right});
        session->Feed({zb::InputEvent::Type::KeyUp, 0, 0, zb::Key::Right});
    }
    for (int i = 0; i < 6 * 60; ++i) {
        ASSERT_TRUE(session->Frame(1.0 / 60));
        zb::BuildDrawList(w, list);
    }
    ASSERT_TRUE(MobAdsNetwork::instance(w) && MobAdsNetwork::instance(w)->initialized)
        << "the ad service runs, its ads loaded";

    std::string allocations = AllocationsOver(10 * 60, [&] {
        session->Frame(1.0 / 60);
        zb::BuildDrawList(w, list);
    });
    EXPECT_EQ(allocations, "") << "frames that allocated, and how often";
    if (keys) {
        EXPECT_TRUE(w.screen().focusShown) << "the focus frame was drawn all along";
    }
}

TEST(SteadyFrames, TheTreatmentWaitingForTheChildAllocatesNothing) {
    SteadyTreatment(false);
}

TEST(SteadyFrames, TheFocusOverTheWaitingTreatmentAllocatesNothing) {
    SteadyTreatment(true);
}

// Every kind of item the list holds, and the local network's banner and
// full-screen ads with their countdowns.
TEST(SteadyFrames, BuildingTheDrawListAllocatesNothing) {
    struct Case {
        const char* name;
        bool rewarded;
    };
    for (const Case c : {Case{"interstitial", false}, Case{"rewarded", true}}) {
        SCOPED_TRACE(c.name);
        zbtest::TestWorldOptions opts;
        opts.localAds = zb::LocalAdSettings{};
        opts.localAds->latency = 0.1;
        zbtest::EngineWorld t(opts);
        zb::World& w = t.w();
        for (int i = 0; i < 30; ++i) {
            zb::Object& o = w.CreateObject("sprite " + std::to_string(i));
            o.SetLocalPosition({static_cast<float>(i % 10) - 5, static_cast<float>(i / 10), 0});
            auto& sr = o.AddComponent<zb::SpriteRenderer>();
            sr.sprite = "tooth.svg";
            sr.sortingOrder = i % 4;
        }
        zb::Object& canvas = w.CreateObject("Canvas");
        canvas.AddComponent<zb::Canvas>();
        zb::Object& panel = w.CreateObject("Panel", &canvas);
        panel.AddComponent<zb::Image>().sprite = "panel.svg";
        zb::Object& label = w.CreateObject("Label", &panel);
        label.AddComponent<zb::Text>().text = "A label longer than a short string";

        zb::AdsSdk& sdk = *w.ads();
        auto banner = sdk.CreateBanner(zb::kLocalTestBannerUnit, zb::AdSize::SmartBanner,
                                       zb::AdPosition::Top);
        banner->Load({});
        auto interstitial = sdk.CreateInterstitial(zb::kLocalTestInterstitialUnit);
        auto rewarded = sdk.CreateRewarded(zb::kLocalTestRewardedUnit);
        interstitial->Load({});
        rewarded->Load({});
        t.Step(30);
        if (c.rewarded)
            rewarded->Show();
        else
            interstitial->Show();
        zb::DrawList list;
        for (int i = 0; i < 3; ++i) { // the list's scratch memory grows
            t.Step();
            zb::BuildDrawList(w, list);
        }
        ASSERT_TRUE(zb::AdOverlayOf(w).fullScreen);
        ASSERT_TRUE(zb::AdOverlayOf(w).bannerShown);

        // Through the countdown, the close control's arrival and the reward.
        std::string allocations = AllocationsOver(4 * 60, [&] {
            t.Step();
            zb::BuildDrawList(w, list);
        });
        EXPECT_EQ(allocations, "") << "frames that allocated, and how often";
        EXPECT_GT(list.items.size(), 30u);
    }
}

} // namespace
