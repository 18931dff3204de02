// The ad service over the local network: consent, the rotation of
// interstitial units, rewarded callbacks, the surviving instance and its log
// lines.
#include "ads/mob_ads_network.h"
#include "ads_fixture.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/time/time.h"

#include <cmath>
#include <functional>
#include <optional>
#include <set>

namespace {

using adstest::AdsWorld;

// The interstitial units in rotation order. The tests that load the service prefab compare against
// this list, so it must match the prefab's list in content and order.
const std::vector<std::string> kUnits{"zunderbay/interstitial-1", "zunderbay/interstitial-2",
                                      "zunderbay/interstitial-3"};

// One consent state and what it must lead to. An empty `consentSet` leaves the preference
// unwritten, which is a different start from a stored 0; `npa` says whether the requests must
// carry that extra.
struct ConsentCase {
    const char* name;
    std::optional<int> consentSet;
    bool gdprConsent;
    bool npa;
};

TEST(MobAdsConsent, EveryRequestFollowsTheConsentPreference) {
    // An unwritten preference and a stored 0 expect the same result: no partner consent and `npa`
    // set to "1". Only a stored 1 turns both round.
    const ConsentCase cases[] = {
        {"never asked", std::nullopt, false, true},
        {"declined", 0, false, true},
        {"given before initialisation", 1, true, false},
    };
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(c.name);
        AdsWorld w;
        if (c.consentSet) w.prefs().SetInt("ConsentSet", *c.consentSet);
        MobAdsNetwork& ads = w.StartService();
        ads.LoadInterstitial(); // a reload builds a new request too
        EXPECT_EQ(w.net().partnerConsent(), c.gdprConsent);
        const auto loads = w.Lines("load");
        // Three first loads, one per format, plus the explicit interstitial reload. The count is
        // asserted first so that the loop below cannot pass over an empty list.
        ASSERT_EQ(loads.size(), 4u);
        for (const auto& load : loads) {
            SCOPED_TRACE(load.dump());
            EXPECT_EQ(load["keywords"], nlohmann::json::array({"game"}));
            EXPECT_EQ(load["childDirected"], true) << "the players are small children";
            EXPECT_EQ(load["extras"],
                      c.npa ? nlohmann::json({{"npa", "1"}}) : nlohmann::json::object());
        }
    }
}

// The consent panel answers while the service runs: before its first loads
// have gone out, or after every format has loaded (with the banner hidden).
TEST(MobAdsConsent, AnAnswerTakesEffectAtOnceForThePartnerAndEveryAd) {
    // In the first round no frame runs between InitializeAds and the answer. In the second, 1.1 s
    // let all three formats load, and the banner is hidden to see whether its replacement respects
    // that.
    for (bool afterLoads : {false, true}) {
        SCOPED_TRACE(afterLoads ? "answered after the first loads" : "answered during start-up");
        AdsWorld w;
        MobAdsNetwork& ads = w.LoadService();
        w.t.Step();
        ads.InitializeAds();
        if (afterLoads) {
            w.t.Run(1.1);
            ads.HideBanner();
        }
        // Journal lines from this index on were written after the answer, so the loop below judges
        // only those.
        const size_t before = w.net().journal().size();
        // Ids of the ads made before the answer. A load, show or readiness query on one of them
        // afterwards would mean that an ad requested under the old consent is still in use.
        std::set<uint64_t> earlier;
        for (const auto& l : w.Lines("create"))
            earlier.insert(l["ad"].get<uint64_t>());
        w.prefs().SetInt("ConsentSet", 1);
        ads.ApplyConsent();
        w.t.Run(1.1);

        EXPECT_TRUE(w.net().partnerConsent());
        std::set<std::string> reloaded;
        for (size_t i = before; i < w.net().journal().size(); ++i) {
            const auto& l = w.net().journal()[i];
            // Lines that carry no ad id read as 0 here instead of throwing.
            const uint64_t ad = l.value("ad", uint64_t{0});
            if (l["op"] == "load") {
                SCOPED_TRACE(l.dump());
                EXPECT_EQ(l["extras"], nlohmann::json::object()) << "personalised now";
                EXPECT_TRUE(l["gdprConsent"].get<bool>());
                EXPECT_EQ(earlier.count(ad), 0u) << "a new ad, not a reload of an old one";
                reloaded.insert(l["format"].get<std::string>());
            }
            if (l["op"] == "show" || l["op"] == "isLoaded") {
                EXPECT_EQ(earlier.count(ad), 0u) << l.dump();
            }
        }
        // The set shows that each format was loaded again at least once; it does not count how
        // often.
        EXPECT_EQ(reloaded, (std::set<std::string>{"banner", "interstitial", "rewarded"}));
        EXPECT_TRUE(ads.interstitial->IsLoaded());
        if (afterLoads) {
            EXPECT_FALSE(zb::AdOverlayOf(w.t.w()).bannerShown) << "the new banner stays hidden";
            EXPECT_EQ(w.CreatedUnits("interstitial"),
                      (std::vector<std::string>{kUnits[0], kUnits[0]}))
                << "the same unit again, the rotation does not move";
        }
    }
}

TEST(MobAdsStart, InitialisationLoadsEveryFormatAndAsksToPause) {
    AdsWorld w;
    MobAdsNetwork& ads = w.StartService();
    EXPECT_TRUE(ads.initialized);
    EXPECT_EQ(ads.interstitialCounter, 0);
    EXPECT_EQ(w.CreatedUnits("interstitial"), std::vector<std::string>{kUnits[0]});
    EXPECT_EQ(w.CreatedUnits("banner"), std::vector<std::string>{"zunderbay/banner-top"});
    EXPECT_EQ(w.CreatedUnits("rewarded"), std::vector<std::string>{"zunderbay/rewarded"});
    // The network is asked to pause the app under a full-screen ad.
    EXPECT_TRUE(w.net().pauseAppWhileShowing());
    for (const char* line : {"HandleInterstitialLoaded event received",
                             "HandleAdLoaded event received", "RewardedAdLoaded event received"})
        EXPECT_EQ(w.t.log().Count(line), 1) << line;

    ads.InitializeAds();
    w.t.Run(1);
    EXPECT_EQ(w.Lines("initialize").size(), 1u) << "once initialised, asking again does nothing";
}

// The second call comes one frame after the first, while the start is still under way. The guard
// must therefore cover a start in progress as well as a finished one, or each format would load
// twice.
TEST(MobAdsStart, AskingAgainBeforeTheStartCompletesDoesNothing) {
    AdsWorld w;
    MobAdsNetwork& ads = w.LoadService();
    w.t.Step();
    ads.InitializeAds();
    w.t.Step();
    ads.InitializeAds();
    w.t.Run(1.1);
    EXPECT_EQ(w.Lines("initialize").size(), 1u);
    for (const char* format : {"banner", "interstitial", "rewarded"})
        EXPECT_EQ(w.Lines("load", format).size(), 1u) << format;
}

TEST(MobAdsStart, ThePackageNameIsLoggedAtStart) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "Enter a valid package name in inspector view!"},
        {"com.Pebblecrest.zunderbay", "Package Name IS :com.Pebblecrest.zunderbay"},
    };
    for (const auto& [name, line] : cases) {
        SCOPED_TRACE(name);
        AdsWorld w;
        // The component is built by hand instead of from the prefab, so that PackageName can be
        // set before the first frame logs it.
        auto& ads = w.t.w().CreateObject("MobAdsNetwork").AddComponent<MobAdsNetwork>();
        ads.PackageName = name;
        w.t.Step();
        // Exactly one line: starting the component logs the package name and nothing else. The
        // empty name counts as an error, the valid one does not.
        ASSERT_EQ(w.t.log().lines().size(), 1u);
        EXPECT_EQ(w.t.log().lines()[0].text, line);
        EXPECT_EQ(w.t.log().ErrorCount(), name.empty() ? 1 : 0);
    }
}

// RateUs is called before a frame has run, so it must work from the values the prefab loaded,
// without the ads being initialised.
TEST(MobAdsStart, RateUsOpensTheStorePage) {
    AdsWorld w;
    w.LoadService().RateUs();
    EXPECT_EQ(w.t.w().app().openedUrls(),
              std::vector<std::string>{"market://details?id=com.Pebblecrest.zunderbay"});
}

TEST(MobAdsInstance, ACopyInALaterSceneIsDestroyedAndTheFirstKeepsItsAds) {
    AdsWorld w;
    MobAdsNetwork& first = w.StartService();
    // The service has to outlive its scene. Loading the prefab again then plays the part of a
    // later scene that brings its own copy, and the step gives that copy time to remove itself.
    w.t.w().UnloadScene();
    zb::SceneLoader::LoadFile(w.t.w(), ZB_CONTENT_DIR "/scenes/prefabs/ads_service.json");
    w.t.Step();
    EXPECT_EQ(MobAdsNetwork::instance(w.t.w()), &first);
    EXPECT_EQ(w.t.w().FindComponents<MobAdsNetwork>().size(), 1u);
    EXPECT_TRUE(first.initialized);
    // Still one line in total, so the copy was gone before it could log its package name.
    EXPECT_EQ(w.t.log().Count("Package Name IS :com.Pebblecrest.zunderbay"), 1);
    EXPECT_TRUE(first.interstitial->IsLoaded());
    // One ad per format, all made by the first instance.
    EXPECT_EQ(w.Lines("create").size(), 3u) << "the copy made no ads";
}

TEST(MobAdsRotation, UnitsRotateAcrossClosesAndFailedLoads) {
    AdsWorld w;
    MobAdsNetwork& ads = w.StartService();
    ads.ShowInterstitial();
    w.t.Run(5.1); // shown and closed (headless)
    EXPECT_EQ(w.t.log().Count("HandleInterstitialClosed event received"), 1);
    w.t.w().app().internetReachable = false;
    // The close has started a load of the second unit, which fails offline; the retry 1 s later
    // takes the third unit and fails too. The limit of 200 frames, a little over 3 s, ends the
    // loop if the failures never come.
    for (int i = 0; i < 200 && w.Events("failedToLoad", "interstitial").size() < 2; ++i)
        w.t.Step();
    w.t.w().app().internetReachable = true;
    // Beyond the 2 s wait this leaves 0.6 s for the load itself, which is back at the first unit
    // and succeeds online.
    w.t.Run(2.6); // the retry after a second failure in a row waits 2 s
    EXPECT_EQ(w.CreatedUnits("interstitial"),
              (std::vector<std::string>{kUnits[0], kUnits[1], kUnits[2], kUnits[0]}));
    EXPECT_EQ(w.t.log().Count("HandleInterstitialFailedToLoad event received with message: Network "
                              "error: no connection"),
              2);
    EXPECT_TRUE(ads.interstitial->IsLoaded());
}

TEST(MobAdsRotation, AnIndexPastTheListAdvancesTheRotation) {
    AdsWorld w;
    MobAdsNetwork& ads = w.StartService();
    // The list has three units, so 5 is out of range and each call moves on by one: the counter
    // goes 0 to 1, then 2, then wraps to 0. The first unit is thus created again at the end.
    ads.LoadInterstitial(5);
    EXPECT_EQ(ads.interstitialCounter, 1);
    ads.LoadInterstitial(5);
    ads.LoadInterstitial(5);
    EXPECT_EQ(ads.interstitialCounter, 0);
    EXPECT_EQ(w.CreatedUnits("interstitial"),
              (std::vector<std::string>{kUnits[0], kUnits[1], kUnits[2], kUnits[0]}));
}

TEST(MobAdsRotation, AnEmptyUnitListTurnsInterstitialsOffWithALogLine) {
    AdsWorld w;
    // Built without the prefab, so InterstitialIds stays empty.
    auto& ads = w.t.w().CreateObject("MobAdsNetwork").AddComponent<MobAdsNetwork>();
    ads.PackageName = "com.Pebblecrest.zunderbay";
    w.t.Step();
    ads.InitializeAds();
    w.t.Run(1.1);
    const std::string line = "No interstitial ad units set: interstitials are off";
    EXPECT_EQ(w.t.log().Count(line), 1);
    EXPECT_EQ(ads.interstitial, nullptr);
    ads.ShowInterstitial();
    ads.LoadInterstitial();
    // One line came from the start; the show and the load above add only one more between them.
    EXPECT_EQ(w.t.log().Count(line), 2) << "each attempt ends at once";
    EXPECT_TRUE(w.CreatedUnits("interstitial").empty());
    EXPECT_EQ(w.Events("loaded").size(), 2u) << "banner and rewarded still load";
}

TEST(MobAdsInterstitial, ShowBeforeAnyLoadDoesNothingAndLogsNothing) {
    AdsWorld w;
    MobAdsNetwork& ads = w.LoadService();
    w.t.Step();
    // Drops the package name line logged at start, so that the log check at the end sees only what
    // the show calls cause.
    w.t.log().Clear();
    ads.ShowInterstitial(); // no interstitial yet
    ads.InitializeAds();
    w.t.Run(0.6); // initialised, loads still under way
    ads.ShowInterstitial();
    // Gives a wrongly queued show time to appear. The total of 0.9 s must stay short of the loads
    // finishing, because a finished load logs a line of its own and would break the empty-log
    // check.
    w.t.Run(0.3);
    EXPECT_TRUE(w.t.log().lines().empty());
    EXPECT_TRUE(w.Lines("show").empty());
    EXPECT_FALSE(zb::AdOverlayOf(w.t.w()).fullScreen);
}

// Counts the presses that reach a game object.
struct Tappable : zb::Component {
    int downs = 0;
    void OnPointerDown() override { ++downs; }
};

TEST(MobAdsInterstitial, TheOverlayTakesThePointerAndTheGameGoesOnAfterItCloses) {
    AdsWorld w;
    MobAdsNetwork& ads = w.StartService();
    zb::Object& target = w.t.w().CreateObject("target");
    // Presses are delivered through 2D colliders, so without one the target would never count a
    // tap.
    target.AddComponent<zb::BoxCollider2D>();
    auto& tap = target.AddComponent<Tappable>();
    auto tapIt = [&] {
        w.t.DownAt({0, 0, 0});
        w.t.Step();
        w.t.UpAt({0, 0, 0});
        w.t.Step();
    };
    // Proves that the target can be hit at this point. Without it, an unchanged count under the ad
    // would prove nothing.
    tapIt();
    ASSERT_EQ(tap.downs, 1);

    ads.ShowInterstitial();
    w.t.Step();
    EXPECT_EQ(w.t.log().Count("HandleInterstitialOpened event received"), 1);
    // Each round takes two frames and 1 s, so the last check falls a little after 3 s, well inside
    // the ad's 5 s. The 2 s run further down then passes the end.
    for (int i = 0; i < 3; ++i) {
        tapIt();
        w.t.Run(1);
    }
    EXPECT_EQ(tap.downs, 1) << "no press reaches the game under the ad";
    EXPECT_TRUE(zb::AdOverlayOf(w.t.w()).fullScreen);
    EXPECT_TRUE(w.t.w().modal().locked()) << "the ad holds play";

    w.t.Run(2);
    EXPECT_FALSE(zb::AdOverlayOf(w.t.w()).fullScreen);
    EXPECT_EQ(w.t.log().Count("HandleInterstitialClosed event received"), 1);
    EXPECT_FALSE(w.t.w().modal().locked());
    tapIt();
    EXPECT_EQ(tap.downs, 2);
}

// Calls made before the banner exists must be harmless and must not be remembered. Once loaded,
// the banner appears without a call to showBanner.
TEST(MobAdsBanner, ShowAndHideOnlyActOnTheLoadedBanner) {
    AdsWorld w;
    MobAdsNetwork& ads = w.LoadService();
    ads.showBanner(); // nothing exists yet
    ads.HideBanner();
    EXPECT_TRUE(w.Lines("show").empty());
    ads.InitializeAds();
    w.t.Run(1.1);
    EXPECT_TRUE(zb::AdOverlayOf(w.t.w()).bannerShown);
    ads.HideBanner();
    EXPECT_FALSE(zb::AdOverlayOf(w.t.w()).bannerShown);
    ads.showBanner();
    EXPECT_TRUE(zb::AdOverlayOf(w.t.w()).bannerShown);
    EXPECT_EQ(zb::AdOverlayOf(w.t.w()).bannerRect.y, 0) << "at the top";
}

// Counts how often each rewarded callback runs. The callbacks keep a pointer to this object, so it
// must stay in place for as long as one of them can be called.
struct Outcomes {
    int success = 0;
    int fail = 0;
    std::function<void()> Success() {
        return [this] { ++success; };
    }
    std::function<void()> Fail() {
        return [this] { ++fail; };
    }
};

TEST(MobAdsRewarded, ShowWhileLoadingFailsAtOnceThenLogs) {
    AdsWorld w;
    MobAdsNetwork& ads = w.LoadService();
    w.t.Step();
    Outcomes o;
    // With no rewarded ad created yet, the failure callback must run before ShowRewardedAd
    // returns.
    ads.ShowRewardedAd(o.Success(), o.Fail());
    EXPECT_EQ(o.fail, 1) << "no rewarded ad at all";

    ads.InitializeAds();
    w.t.Run(0.6);
    w.t.log().Clear();
    // Starts as true so that the check below also fails if the callback never runs. The callback
    // reads the log at the moment of failure, which fixes the order: first the callback, then the
    // log line.
    bool loggedBeforeFail = true;
    ads.ShowRewardedAd(o.Success(), [&] {
        ++o.fail;
        loggedBeforeFail = w.t.log().Contains("Rewarded ad is not ready yet");
    });
    EXPECT_EQ(o.fail, 2);
    EXPECT_FALSE(loggedBeforeFail);
    ASSERT_EQ(w.t.log().lines().size(), 1u);
    EXPECT_EQ(w.t.log().lines()[0].text, "Rewarded ad is not ready yet");
    EXPECT_EQ(o.success, 0);
}

TEST(MobAdsRewarded, WatchedToTheEndSucceedsOnceAndLoadsANewAdOnClose) {
    AdsWorld w;
    MobAdsNetwork& ads = w.StartService();
    Outcomes o;
    ads.ShowRewardedAd(o.Success(), o.Fail());
    // The reward falls due at 5 s: nothing yet at 4.9 s, exactly one success at 5.1 s.
    w.t.Run(4.9);
    EXPECT_EQ(o.success, 0);
    w.t.Run(0.2);
    EXPECT_EQ(o.success, 1);
    EXPECT_EQ(o.fail, 0);
    EXPECT_EQ(w.t.log().Count("RewardedAdClosed event received"), 1);
    // The replacement is created on close, before it has loaded; the next 0.6 s let it finish.
    EXPECT_EQ(w.CreatedUnits("rewarded").size(), 2u);
    w.t.Run(0.6);
    EXPECT_TRUE(ads.rewardedAd->IsLoaded());
    EXPECT_EQ(w.t.log().Count("RewardedAdLoaded event received"), 2);
    // Loading the replacement must not repeat the reward of the first ad.
    EXPECT_EQ(o.success, 1);
}

TEST(MobAdsRewarded, ClosedBeforeTheRewardCallsNeitherCallback) {
    AdsWorld w;
    MobAdsNetwork& ads = w.StartService();
    Outcomes o;
    ads.ShowRewardedAd(o.Success(), o.Fail());
    // Halfway through the ad: its close button can be used, but the reward is not yet earned.
    w.t.Run(2.5);
    const zb::Rect close = zb::AdOverlayOf(w.t.w()).closeRect;
    const zb::Vec2 p{close.x + close.w / 2, close.y + close.h / 2};
    w.t.Down(p);
    w.t.Step();
    w.t.Up(p);
    // Runs on to 7.5 s after the show, past the 5 s mark, so a reward still paid after the early
    // close would be counted.
    w.t.Run(5);
    EXPECT_EQ(o.success, 0);
    EXPECT_EQ(o.fail, 0);
    EXPECT_EQ(w.t.log().Count("RewardedAdClosed event received"), 1);
    EXPECT_EQ(w.CreatedUnits("rewarded").size(), 2u);
}

// When each load of `format` went out, in unscaled seconds, over `seconds`
// of frames; `at` runs before each frame with the time.
std::vector<double> LoadTimes(AdsWorld& w, const std::string& format, double seconds,
                              const std::function<void(double)>& at = {}) {
    std::vector<double> times;
    // Loads already in the journal are skipped; only those sent during the watched frames are
    // timed.
    size_t seen = w.Lines("load", format).size();
    // Frames are 1/60 s long, so 200 s means 12000 steps.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        if (at) at(w.t.w().time().unscaledTime());
        w.t.Step();
        // One frame can add several loads; each gets the time at the end of that frame.
        for (size_t n = w.Lines("load", format).size(); seen < n; ++seen)
            times.push_back(w.t.w().time().unscaledTime());
    }
    return times;
}

std::vector<double> Gaps(const std::vector<double>& times) {
    std::vector<double> gaps;
    // Gaps are rounded to a tenth of a second to absorb the frame step: 1.017 s becomes 1, which
    // can be compared exactly. Fewer than two times give no gaps.
    for (size_t i = 1; i < times.size(); ++i)
        gaps.push_back(std::round((times[i] - times[i - 1]) * 10) / 10);
    return gaps;
}

TEST(MobAdsFailures, FailedLoadsAreRetriedAfterOneSecondThenTwiceAsLongUpToAMinute) {
    for (const char* format : {"interstitial", "rewarded"}) {
        SCOPED_TRACE(format);
        zb::LocalAdSettings s;
        // No request is ever filled, and with no latency the gaps between loads are the retry
        // waits alone.
        s.fillRate = 0;
        s.latency = 0;
        s.failMessage = "No ads today";
        AdsWorld w(s);
        w.LoadService();
        w.t.Step();
        MobAdsNetwork::instance(w.t.w())->InitializeAds();
        const auto times = LoadTimes(w, format, 200);
        // The wait doubles up to 32 s, and the next step of 64 is cut to 60. These eight gaps add
        // up to 183 s; a ninth would end at 243 s, outside the 200 s watched.
        EXPECT_EQ(Gaps(times), (std::vector<double>{1, 2, 4, 8, 16, 32, 60, 60}));
        const std::string line = std::string(format) == "rewarded"
                                     ? "RewardedAdFailedToLoad event received with message: "
                                     : "HandleInterstitialFailedToLoad event received with "
                                       "message: ";
        // Each timed load failed, so nine loads must give nine log lines.
        EXPECT_EQ(w.t.log().Count(line + "No ads today"), static_cast<int>(times.size()))
            << "one log line per failure";
        EXPECT_EQ(w.Lines("load", "banner").size(), 1u) << "the banner is never reloaded";
    }
}

// Checks that a success resets the retry wait, for both formats that retry. Zero latency keeps the
// load times on the retry schedule.
TEST(MobAdsFailures, ALoadThatSucceedsStartsThePaceAgain) {
    struct Case {
        const char* format;
        std::function<void(MobAdsNetwork&)> show;
    };
    const Case cases[] = {
        {"interstitial", [](MobAdsNetwork& ads) { ads.ShowInterstitial(); }},
        {"rewarded", [](MobAdsNetwork& ads) { ads.ShowRewardedAd(nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        zb::LocalAdSettings s;
        s.latency = 0;
        AdsWorld w(s);
        w.LoadService();
        w.t.Step();
        zb::Application& app = w.t.w().app();
        app.internetReachable = false;
        MobAdsNetwork::instance(w.t.w())->InitializeAds();
        // Offline: loads at 0, 1, 3, 7 s; online from 10 s, so the retry at
        // 15 s succeeds; offline again from 16 s, when the ad is shown. It
        // closes by itself 5 s later, is loaded again at once, fails, and the
        // retry after that waits 1 s again.
        bool shown = false;
        const auto times = LoadTimes(w, c.format, 24, [&](double t) {
            // The connection is set before each frame from the clock, and `shown` makes sure the
            // ad is opened only once, on the first frame at or after 16 s.
            app.internetReachable = t >= 10 && t < 16;
            if (t >= 16 && !shown) {
                c.show(*MobAdsNetwork::instance(w.t.w()));
                shown = true;
            }
        });
        const auto gaps = Gaps(times);
        // Seven loads, near 0, 1, 3, 7, 15, 21 and 22 s, make six gaps. The fifth, about 6 s, runs
        // from the successful load to the reload on close; it depends on how long the ad was open,
        // so its value is not checked.
        ASSERT_EQ(gaps.size(), 6u) << ::testing::PrintToString(gaps);
        EXPECT_EQ(std::vector<double>(gaps.begin(), gaps.begin() + 4),
                  (std::vector<double>{1, 2, 4, 8}));
        EXPECT_EQ(gaps[5], 1) << "after the success the wait is 1 s again, not 16 s";
    }
}

TEST(MobAdsWithoutSdk, EveryOperationCopesAndTheRewardFails) {
    // The default options set up no local ad network, so the service finds no SDK at all.
    zbtest::TestWorld t;
    auto& ads = t.w().CreateObject("MobAdsNetwork").AddComponent<MobAdsNetwork>();
    ads.InterstitialIds = kUnits;
    t.Step();
    // Asked twice on purpose: the missing SDK must be logged once, not once per attempt.
    ads.InitializeAds();
    ads.InitializeAds();
    t.Run(1);
    ads.showBanner();
    ads.HideBanner();
    ads.ShowInterstitial();
    ads.LoadInterstitial();
    int fails = 0;
    // The success callback is null and the failure must still be reported at once, so a caller
    // waiting for a reward is never left hanging.
    ads.ShowRewardedAd(nullptr, [&] { ++fails; });
    EXPECT_EQ(fails, 1);
    EXPECT_FALSE(ads.initialized);
    EXPECT_EQ(t.log().Count("No ad SDK: ads are off"), 1);
}

} // namespace
