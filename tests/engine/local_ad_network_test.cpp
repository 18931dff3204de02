// The local ad network behaves like a real SDK's test mode: latency in
// unscaled time, fill and failure settings, overlays that take the input,
// countdowns, the banner strip and the "ad" trace lines.
#include "platform/input/input.h"
#include "platform/render/render_backend.h"
#include "platform/sdk/local_ads.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/trace.h"
#include "platform/time/time.h"
#include "support/engine_world.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using zb::InputEvent;

// Drives the local ad network inside a test world, stepping its frames, and checks the events,
// overlay state, input and trace that result. Recorder turns each ad callback into a short string,
// so a test can compare a whole sequence, and the LocalAds fixture owns the world and one
// recorder. Load results and failed shows arrive from the frame loop, not from the call, so a test
// calls, steps the world and then looks. Setting NullRenderer makes the world count as having a
// window: a full-screen ad then waits for the player instead of closing itself.
struct NullRenderer : zb::RenderBackend {
    void Render(zb::World&) override {}
};

// The callbacks capture this, so a recorder must stay in place, neither moved nor destroyed, while
// an ad subscribed to it can still raise events.
struct Recorder {
    std::vector<std::string> events;
    zb::AdEvents Ad() {
        zb::AdEvents e;
        e.loaded = [this] { events.push_back("loaded"); };
        e.failedToLoad = [this](const std::string& m) { events.push_back("failed: " + m); };
        e.opening = [this] { events.push_back("opening"); };
        e.closed = [this] { events.push_back("closed"); };
        e.leftApplication = [this] { events.push_back("left"); };
        return e;
    }
    // A failed show is recorded as "not shown: " and a failed load as "failed: ", so the two
    // cannot be confused in a sequence. The reward's contents are ignored.
    zb::RewardedAdEvents Rewarded() {
        zb::RewardedAdEvents e;
        e.loaded = [this] { events.push_back("loaded"); };
        e.failedToLoad = [this](const std::string& m) { events.push_back("failed: " + m); };
        e.opening = [this] { events.push_back("opening"); };
        e.failedToShow = [this](const std::string& m) { events.push_back("not shown: " + m); };
        e.earnedReward = [this](const zb::AdReward&) { events.push_back("reward"); };
        e.closed = [this] { events.push_back("closed"); };
        return e;
    }
    int Count(const std::string& e) const {
        return static_cast<int>(std::count(events.begin(), events.end(), e));
    }
};

struct LocalAds : ::testing::Test {
    explicit LocalAds(zb::LocalAdSettings s = {}) : t(Options(s)) {}
    // Static because it runs while the fixture's members are still being initialised: the world
    // takes its ad settings at construction, so they must be ready before t exists.
    static zbtest::TestWorldOptions Options(zb::LocalAdSettings s) {
        zbtest::TestWorldOptions o;
        o.localAds = s;
        return o;
    }
    // Looks the network up afresh on each call and dereferences it at once, so it must not be used
    // after a test has destroyed the world.
    zb::LocalAdNetwork& net() { return *zb::LocalAdsOf(t.w()); }

    // Runs 0.6 s, just past the default latency of 0.5 s, so the ad is ready on return. "loaded"
    // is then already in rec, which is why the sequences compared later start with it.
    std::unique_ptr<zb::InterstitialAd> LoadedInterstitial() {
        auto ad = net().CreateInterstitial("unit-i");
        ad->Subscribe(rec.Ad());
        ad->Load({});
        t.Run(0.6);
        return ad;
    }
    std::unique_ptr<zb::RewardedAd> LoadedRewarded() {
        auto ad = net().CreateRewarded("unit-r");
        ad->Subscribe(rec.Rewarded());
        ad->Load({});
        t.Run(0.6);
        return ad;
    }
    // Press and release get a frame each, so a tap moves the world on by two steps. That matters
    // to tests which tap close to a time limit.
    void Tap(zb::Vec2 p) {
        t.Down(p);
        t.Step();
        t.Up(p);
        t.Step();
    }
    static zb::Vec2 Centre(const zb::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

    zbtest::EngineWorld t;
    Recorder rec;
};

TEST_F(LocalAds, LoadCompletesAfterTheLatencyInUnscaledTimeOnTheFrameLoop) {
    // With the time scale at 0, game time stands still; the load can finish only if its latency is
    // counted in unscaled time.
    t.w().time().SetTimeScale(0);
    auto ad = net().CreateInterstitial("unit-i");
    ad->Subscribe(rec.Ad());
    ad->Load({});
    EXPECT_TRUE(rec.events.empty()) << "never inside the call";
    // The two runs bracket the 0.5 s latency: nothing at 0.45 s, loaded by 0.55 s.
    t.Run(0.45);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_FALSE(ad->IsLoaded());
    t.Run(0.1);
    EXPECT_EQ(rec.events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(LocalAds, InitialisationCompletesAfterTheLatencyEveryTimeItIsAsked) {
    int done = 0;
    // A status that is not ready adds 100, so the final count of 2 can only mean two callbacks
    // which both reported ready.
    net().Initialize([&](const zb::AdInitStatus& s) { done += s.ready ? 1 : 100; });
    net().Initialize([&](const zb::AdInitStatus& s) { done += s.ready ? 1 : 100; });
    t.Run(0.4);
    EXPECT_EQ(done, 0);
    t.Run(0.2);
    EXPECT_EQ(done, 2);
}

// A load can fail through the ad network's own settings, through the application being offline or
// through the unit id, so each case carries all three.
struct FailureCase {
    const char* name;
    zb::LocalAdSettings settings;
    bool appOnline;
    std::string unit;
    std::string message;
};

TEST(LocalAdsFailures, EveryFailedLoadCarriesItsMessage) {
    zb::LocalAdSettings offline;
    offline.online = false;
    zb::LocalAdSettings noFill;
    noFill.fillRate = 0;
    noFill.failMessage = "Nothing to show";
    const FailureCase cases[] = {
        {"--offline", offline, true, "u", "Network error: no connection"},
        {"network lost", {}, false, "u", "Network error: no connection"},
        {"no fill", noFill, true, "u", "Nothing to show"},
        {"empty unit", {}, true, "", "Invalid ad unit id"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        zbtest::TestWorldOptions o;
        o.localAds = c.settings;
        o.online = c.appOnline;
        zbtest::EngineWorld t(o);
        zb::LocalAdNetwork& net = *zb::LocalAdsOf(t.w());
        Recorder banner, inter, rewarded;
        auto b = net.CreateBanner(c.unit, zb::AdSize::SmartBanner, zb::AdPosition::Top);
        auto i = net.CreateInterstitial(c.unit);
        auto r = net.CreateRewarded(c.unit);
        b->Subscribe(banner.Ad());
        i->Subscribe(inter.Ad());
        r->Subscribe(rewarded.Rewarded());
        b->Load({});
        i->Load({});
        r->Load({});
        t.Run(0.6);
        // Comparing the whole list checks that each format reports its failure once and raises
        // nothing else.
        const std::vector<std::string> failed{"failed: " + c.message};
        EXPECT_EQ(banner.events, failed);
        EXPECT_EQ(inter.events, failed);
        EXPECT_EQ(rewarded.events, failed);
        EXPECT_FALSE(i->IsLoaded());
        EXPECT_FALSE(zb::AdOverlayOf(t.w()).bannerShown);
    }
}

TEST(LocalAdsFill, TheFillRollIsSeededAndMixesOutcomes) {
    // Builds a new world for each call, so no state of the random roll carries over and the seed
    // alone sets the string of L and F.
    auto outcomes = [](uint64_t seed) {
        zb::LocalAdSettings s;
        s.fillRate = 0.5;
        // With no latency one step settles each load, so every pass of the loop adds the outcome
        // of its own roll.
        s.latency = 0;
        s.seed = seed;
        zbtest::TestWorldOptions o;
        o.localAds = s;
        zbtest::EngineWorld t(o);
        std::string out;
        auto ad = zb::LocalAdsOf(t.w())->CreateInterstitial("u");
        for (int k = 0; k < 40; ++k) {
            ad->Load({});
            t.Step();
            out += ad->IsLoaded() ? 'L' : 'F';
        }
        return out;
    };
    const std::string a = outcomes(7);
    EXPECT_NE(a.find('L'), std::string::npos);
    EXPECT_NE(a.find('F'), std::string::npos);
    EXPECT_EQ(a, outcomes(7));
}

// With no latency, a reload from inside the failure handler could finish in the same frame and
// fail again without end. Each load must take a frame of its own: ten steps give exactly ten
// failures.
TEST(LocalAdsPace, AReloadFromAHandlerWaitsForTheNextFrame) {
    zb::LocalAdSettings s;
    s.latency = 0;
    s.fillRate = 0;
    zbtest::TestWorldOptions o;
    o.localAds = s;
    zbtest::EngineWorld t(o);
    auto ad = zb::LocalAdsOf(t.w())->CreateInterstitial("u");
    int failures = 0;
    zb::AdEvents e;
    e.failedToLoad = [&](const std::string&) {
        ++failures;
        ad->Load({});
    };
    ad->Subscribe(e);
    ad->Load({});
    t.Step(10);
    EXPECT_EQ(failures, 10);
}

TEST_F(LocalAds, AHandlerMayReplaceTheAdThatRaisedIt) {
    std::unique_ptr<zb::InterstitialAd> ad = net().CreateInterstitial("first");
    int failures = 0;
    // A std::function held by name, so that the handler can call it again to subscribe the
    // replacement ad to the same handler.
    std::function<void()> subscribe = [&] {
        zb::AdEvents e;
        e.failedToLoad = [&](const std::string&) {
            ++failures;
            // The ad raising the event is destroyed here and deleted by the next line while its
            // handler is still running, so the network must not depend on the ad object once it
            // has called the handler.
            ad->Destroy();
            ad = net().CreateInterstitial("next");
            subscribe();
        };
        ad->Subscribe(e);
    };
    subscribe();
    t.w().app().internetReachable = false;
    ad->Load({});
    t.Run(0.6);
    // The handler subscribes the new ad but does not load it, so the count stays at 1 until the
    // test calls Load. The second failure then shows that the replacement is live.
    EXPECT_EQ(failures, 1);
    ad->Load({});
    t.Run(0.6);
    EXPECT_EQ(failures, 2);
}

TEST_F(LocalAds, AShownInterstitialCoversTheScreenUntilItsCloseControlIsUsed) {
    NullRenderer desktop;
    // Without a renderer the overlay would close itself after about 5 s, and the wait of 10 s
    // further down would find it gone.
    t.w().SetRenderer(&desktop);
    auto ad = LoadedInterstitial();
    ad->Show();
    t.Step();
    zb::AdOverlayView v = zb::AdOverlayOf(t.w());
    ASSERT_TRUE(v.fullScreen);
    EXPECT_EQ(v.format, "interstitial");
    EXPECT_FALSE(v.closable);
    EXPECT_GT(v.secondsLeft, 1.5);
    EXPECT_EQ(rec.events.back(), "opening");
    EXPECT_FALSE(ad->IsLoaded()) << "an ad is shown once";

    EXPECT_GE(v.closeRect.w, zb::kAdCloseControlMinSide);
    EXPECT_GE(v.closeRect.h, zb::kAdCloseControlMinSide);

    // In its first second the ad ignores every tap; after it, the close
    // control does nothing before its countdown: the tap is a click on the
    // ad, which asks the gate.
    int asked = 0;
    // This gate counts the question and drops the callback it was given, so the click is let go at
    // once and the ad is back when the tap ends.
    net().SetClickGate([&asked](std::function<void()>) { ++asked; });
    Tap(Centre(v.closeRect));
    EXPECT_EQ(asked, 0);
    t.Run(1);
    Tap(Centre(v.closeRect));
    EXPECT_TRUE(zb::AdOverlayOf(t.w()).fullScreen) << "the gate let go of the click";
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(rec.Count("left"), 0);

    t.Run(10);
    v = zb::AdOverlayOf(t.w());
    ASSERT_TRUE(v.fullScreen) << "with a window it waits for the player";
    EXPECT_TRUE(v.closable);
    // The gap to the right edge of the 1360 wide screen must equal the gap to the top edge.
    EXPECT_EQ(v.closeRect.x + v.closeRect.w, 1360 - v.closeRect.y) << "top right corner";
    Tap(Centre(v.closeRect));
    EXPECT_FALSE(zb::AdOverlayOf(t.w()).fullScreen);
    EXPECT_EQ(rec.Count("closed"), 1);
}

// No renderer is set, so nobody could press the close control. The runs bracket the end of the
// countdown: still open at 4.9 s, closed by 5.1 s.
TEST_F(LocalAds, HeadlessAnOverlayClosesItselfWhenItsCountdownEnds) {
    auto ad = LoadedInterstitial();
    ad->Show();
    t.Run(4.9);
    EXPECT_TRUE(zb::AdOverlayOf(t.w()).fullScreen);
    t.Run(0.2);
    EXPECT_FALSE(zb::AdOverlayOf(t.w()).fullScreen);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(LocalAds, TheRewardComesWhenTheCountdownCompletes) {
    auto ad = LoadedRewarded();
    ad->Show();
    t.Run(4.9);
    EXPECT_EQ(rec.Count("reward"), 0);
    t.Run(0.2);
    // The order matters: the reward is reported before the close, so a game that resumes on
    // "closed" already knows whether it was earned.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "opening", "reward", "closed"}));
}

TEST_F(LocalAds, ClosingARewardedAdBeforeItsCountdownGrantsNothing) {
    auto ad = LoadedRewarded();
    ad->Show();
    t.Run(3);
    const zb::AdOverlayView v = zb::AdOverlayOf(t.w());
    ASSERT_TRUE(v.closable);
    // Three of the five seconds have passed. The ad can be closed by now, although the reward is
    // still two seconds away.
    EXPECT_NEAR(v.secondsLeft, 2, 0.05);
    Tap(Centre(v.closeRect));
    // Runs past the moment the countdown would have ended, to show that no late reward arrives
    // after the close.
    t.Run(5);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(LocalAds, ShowingARewardedAdThatIsNotReadyReportsAFailedShow) {
    auto ad = net().CreateRewarded("unit-r");
    ad->Subscribe(rec.Rewarded());
    ad->Show();
    // Like a load result, the failure waits for the next frame, so a handler does not run inside
    // the caller's Show.
    EXPECT_TRUE(rec.events.empty());
    t.Step();
    EXPECT_EQ(rec.events, std::vector<std::string>{"not shown: The ad is not ready"});
    EXPECT_FALSE(zb::AdOverlayOf(t.w()).fullScreen);
}

TEST_F(LocalAds, TheBackKeyIsTheOverlaysOnceItCanClose) {
    auto ad = LoadedInterstitial();
    ad->Show();
    t.Step();
    t.w().input().Push({InputEvent::Type::KeyDown});
    t.Step();
    EXPECT_FALSE(t.w().input().GetKeyDown(zb::Key::Escape)) << "the game does not see it";
    EXPECT_TRUE(zb::AdOverlayOf(t.w()).fullScreen) << "too early to close";
    // The key has to go up first, so that the next KeyDown is a new press. The run of 2.1 s then
    // takes the ad past the point where it may close.
    t.w().input().Push({InputEvent::Type::KeyUp});
    t.Run(2.1);
    t.w().input().Push({InputEvent::Type::KeyDown});
    t.Step();
    EXPECT_FALSE(t.w().input().GetKeyDown(zb::Key::Escape));
    EXPECT_FALSE(zb::AdOverlayOf(t.w()).fullScreen);
    EXPECT_EQ(rec.Count("closed"), 1);
}

TEST_F(LocalAds, DestroyingAShownAdTakesItOffTheScreenQuietly) {
    auto ad = LoadedInterstitial();
    ad->Show();
    t.Step();
    ad->Destroy();
    t.Step();
    EXPECT_FALSE(zb::AdOverlayOf(t.w()).fullScreen);
    // Input must be released along with the overlay, or the game would stay blocked with nothing
    // on screen to close.
    EXPECT_FALSE(t.w().input().blocked());
    EXPECT_EQ(rec.Count("closed"), 0);
}

TEST_F(LocalAds, ALoadedBannerIsAStripUntilHiddenAndAPressOnItIsAClick) {
    auto banner = net().CreateBanner("unit-b", zb::AdSize::SmartBanner, zb::AdPosition::Top);
    banner->Subscribe(rec.Ad());
    banner->Load({});
    EXPECT_FALSE(zb::AdOverlayOf(t.w()).bannerShown) << "nothing until loaded";
    t.Run(0.6);
    zb::AdOverlayView v = zb::AdOverlayOf(t.w());
    ASSERT_TRUE(v.bannerShown);
    EXPECT_EQ(v.bannerRect.x, 0);
    EXPECT_EQ(v.bannerRect.y, 0);
    EXPECT_EQ(v.bannerRect.w, 1360);
    EXPECT_EQ(v.bannerRect.h, 90);
    EXPECT_FALSE(v.fullScreen);

    t.Down(Centre(v.bannerRect));
    t.Step();
    // rawDown reports the press itself and pointerDown what the game is given; the strip takes the
    // press between the two.
    EXPECT_TRUE(t.w().input().rawDown());
    EXPECT_FALSE(t.w().input().pointerDown()) << "the game does not get the press";
    t.Up(Centre(v.bannerRect));
    t.Step();
    EXPECT_FALSE(t.w().input().pointerUp());
    EXPECT_EQ(rec.events, (std::vector<std::string>{"loaded"})) << "no gate, no click";

    banner->Hide();
    EXPECT_FALSE(zb::AdOverlayOf(t.w()).bannerShown);
    // Presses the same spot as before, using the rectangle saved while the banner was visible, so
    // only the hiding can explain the different result.
    t.Down(Centre(v.bannerRect));
    t.Step();
    EXPECT_TRUE(t.w().input().pointerDown()) << "a hidden banner takes nothing";
    // Hiding keeps the loaded ad, so Show brings the strip back at once, without another load or
    // frame.
    banner->Show();
    EXPECT_TRUE(zb::AdOverlayOf(t.w()).bannerShown);
    banner->Destroy();
    EXPECT_FALSE(zb::AdOverlayOf(t.w()).bannerShown);
}

// A click asks the gate, and the full-screen ad steps aside while it asks:
// the game gets the input. Only a confirmed click opens the advertiser's
// address and reports leaving the app; one the gate lets go of does nothing.
TEST_F(LocalAds, AClickLeavesTheAppOnlyWhenTheGateConfirmsIt) {
    NullRenderer desktop;
    t.w().SetRenderer(&desktop);
    struct Case {
        const char* name;
        bool interstitial;
        bool confirmed;
        std::vector<std::string> events; // after "loaded" (and "opening")
    };
    const Case cases[] = {
        {"interstitial, confirmed", true, true, {"left"}},
        {"interstitial, let go", true, false, {}},
        {"banner, confirmed", false, true, {"opening", "left", "closed"}},
        {"banner, let go", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.events.clear();
        std::function<void()> proceed;
        // The gate keeps the callback instead of answering, which leaves the click pending over
        // several frames until the case decides.
        net().SetClickGate([&proceed](std::function<void()> p) { proceed = std::move(p); });
        std::unique_ptr<zb::InterstitialAd> ad;
        std::unique_ptr<zb::BannerAd> banner;
        zb::Vec2 at{680, 384};
        if (c.interstitial) {
            ad = LoadedInterstitial();
            ad->Show();
            // Passes the first second, in which the ad ignores taps, yet stays short of the time
            // when it could be closed.
            t.Run(1.1);
        } else {
            banner = net().CreateBanner("unit-b", zb::AdSize::SmartBanner, zb::AdPosition::Top);
            banner->Subscribe(rec.Ad());
            banner->Load({});
            t.Run(0.6);
            at = Centre(zb::AdOverlayOf(t.w()).bannerRect);
        }
        // Everything recorded so far, "loaded" and perhaps "opening", is cut off by this count, so
        // the cases list only what the click itself caused.
        const size_t before = rec.events.size();
        const size_t urls = t.w().app().openedUrls().size();
        Tap(at);
        ASSERT_TRUE(proceed) << "the gate was asked";
        EXPECT_EQ(rec.events.size(), before) << "nothing before the answer";
        EXPECT_TRUE(zb::AdOverlayOf(t.w()).clickGated);
        EXPECT_FALSE(zb::AdOverlayOf(t.w()).fullScreen) << "it steps aside for the gate";
        t.Down({680, 384});
        t.Step();
        EXPECT_TRUE(t.w().input().pointerDown()) << "the gate gets the input";
        t.Up({680, 384});
        t.Step();
        if (c.confirmed) {
            // Moved into a local so that the callback is used once and its last holder here is
            // gone by the end of the block, before the checks.
            std::function<void()> go = std::move(proceed);
            go();
        } else {
            // Dropping the callback uncalled is how a click is let go; no other signal is sent.
            // The network must notice this and bring the ad back.
            proceed = nullptr;
        }
        EXPECT_FALSE(zb::AdOverlayOf(t.w()).clickGated);
        // An interstitial returns after either answer, while a banner was not full screen to begin
        // with.
        EXPECT_EQ(zb::AdOverlayOf(t.w()).fullScreen, c.interstitial) << "it comes back";
        EXPECT_EQ(std::vector<std::string>(rec.events.begin() + static_cast<long>(before),
                                           rec.events.end()),
                  c.events);
        EXPECT_EQ(t.w().app().openedUrls().size(), urls + (c.confirmed ? 1 : 0));
        if (c.confirmed) {
            EXPECT_EQ(t.w().app().openedUrls().back(), "https://example.com/");
        }
        // Takes the ad off the screen so that the next case starts with an empty one.
        if (ad) ad->Destroy();
        if (banner) banner->Destroy();
    }
}

TEST_F(LocalAds, AStandardBannerAtTheBottomIsCentred) {
    auto banner = net().CreateBanner("unit-b", zb::AdSize::Banner, zb::AdPosition::Bottom);
    banner->Load({});
    t.Run(0.6);
    const zb::Rect r = zb::AdOverlayOf(t.w()).bannerRect;
    EXPECT_EQ(r.w, 320);
    EXPECT_EQ(r.h, 50);
    // The 320 wide strip leaves 1040, so it starts at x = 520; at 50 high it starts at y = 718 of
    // 768.
    EXPECT_EQ(r.x, (1360 - 320) / 2);
    EXPECT_EQ(r.y, 768 - 50);
}

TEST_F(LocalAds, EveryCallAndEventGoesToTheTrace) {
    const std::string path = ::testing::TempDir() + "local_ads_trace.jsonl";
    // The trace and the journal both start before the first ad call, so they hold the same four
    // entries: consent, create, load and the loaded event.
    ASSERT_TRUE(t.w().trace().Open(path, nullptr));
    net().KeepJournal(true);
    net().SetPartnerConsent(false);
    auto ad = net().CreateInterstitial("unit-i");
    zb::AdRequest request;
    request.AddKeyword("game").AddExtra("npa", "1").TagForChildDirectedTreatment(true);
    ad->Load(request);
    t.Run(0.6);
    t.w().trace().Flush();

    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string s; std::getline(in, s);) {
        auto j = nlohmann::json::parse(s);
        // Other parts of the world may write to the same trace, so only the lines of kind "ad" are
        // counted.
        if (j["kind"] == "ad") lines.push_back(j);
    }
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines.size(), net().journal().size());
    EXPECT_EQ(lines[0]["op"], "consent");
    EXPECT_EQ(lines[0]["gdprConsent"], false);
    EXPECT_EQ(lines[1]["op"], "create");
    EXPECT_EQ(lines[2]["op"], "load");
    EXPECT_EQ(lines[2]["format"], "interstitial");
    EXPECT_EQ(lines[2]["unit"], "unit-i");
    EXPECT_EQ(lines[2]["keywords"], nlohmann::json::array({"game"}));
    EXPECT_EQ(lines[2]["extras"], nlohmann::json({{"npa", "1"}}));
    EXPECT_EQ(lines[2]["childDirected"], true);
    EXPECT_EQ(lines[3]["op"], "event");
    EXPECT_EQ(lines[3]["event"], "loaded");
    // A later frame number shows that the event came from the frame loop and not from inside Load.
    EXPECT_GT(lines[3]["frame"].get<int>(), lines[2]["frame"].get<int>());
}

TEST_F(LocalAds, AdsThatOutliveTheNetworkDoNothing) {
    auto ad = net().CreateInterstitial("unit-i");
    auto rewarded = net().CreateRewarded("unit-r");
    // Destroys the network while the test still owns both ads. Each call after this must do
    // nothing rather than reach for the network that is gone.
    t.world.reset();
    ad->Load({});
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    ad->Destroy();
    rewarded->Show();
}

// fill, latency, message and panel are the values expected after parsing. For a rejected text they
// are the defaults, since a bad list must change nothing.
struct ParseCase {
    const char* text;
    bool ok;
    double fill, latency;
    std::string message;
    bool panel;
};

TEST(LocalAdSettingsParse, ReadsKeyValueListsAndRejectsBadOnesWhole) {
    const ParseCase cases[] = {
        {"", true, 1, 0.5, "No fill", false},
        {"fill=0.25,latency=2", true, 0.25, 2, "No fill", false},
        {" fill = 0 , message = Out of ads , panel=1", true, 0, 0.5, "Out of ads", true},
        {"fill=1.5", false, 1, 0.5, "No fill", false},
        {"latency=-1", false, 1, 0.5, "No fill", false},
        {"latency=soon", false, 1, 0.5, "No fill", false},
        {"fill=0.5,colour=red", false, 1, 0.5, "No fill", false},
        {"fill", false, 1, 0.5, "No fill", false},
        {"fill=0.5,,latency=1", false, 1, 0.5, "No fill", false},
        {"message=", false, 1, 0.5, "No fill", false},
        {"panel=yes", false, 1, 0.5, "No fill", false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        zb::LocalAdSettings s;
        std::string error;
        EXPECT_EQ(zb::ParseLocalAdSettings(c.text, s, &error), c.ok);
        EXPECT_EQ(error.empty(), c.ok) << error;
        // In "fill=0.5,colour=red" the first pair is valid, yet fillRate must still be 1: no value
        // is stored from a list that fails further on.
        EXPECT_EQ(s.fillRate, c.fill);
        EXPECT_EQ(s.latency, c.latency);
        EXPECT_EQ(s.failMessage, c.message);
        EXPECT_EQ(s.testPanel, c.panel);
    }
}

// Settings that reach the network without going through the parser are clamped, not rejected: a
// fill rate of 3 becomes 1 and a latency of -2 becomes 0, with one error logged for each.
TEST(LocalAdSettingsRange, ValuesFromASettingsFileAreBroughtIntoRangeAndLogged) {
    zb::LocalAdSettings s;
    s.fillRate = 3;
    s.latency = -2;
    zbtest::TestWorldOptions o;
    o.localAds = s;
    zbtest::EngineWorld t(o);
    const zb::LocalAdNetwork& net = *zb::LocalAdsOf(t.w());
    EXPECT_EQ(net.settings().fillRate, 1);
    EXPECT_EQ(net.settings().latency, 0);
    EXPECT_EQ(t.log().ErrorCount(), 2);
    EXPECT_TRUE(t.log().Contains("Local ad network: fill rate 3 is out of range 0..1; using 1"));
}

} // namespace
