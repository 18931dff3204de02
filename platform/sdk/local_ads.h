#pragma once
// The built-in local ad network: behaves like a real ad SDK's test mode.
//
// - Initialisation and every load complete after `latency` seconds of
//   unscaled time. A load fails with a message when the network is off
//   (--offline), when the unit is empty, or when the fill roll misses
//   (`fillRate`, rolled on the network's own seeded generator).
// - A shown interstitial or rewarded ad is an overlay over the whole screen
//   that takes every pointer press and key from the game. Its close control
//   (top right) appears after `closeDelay` seconds; the back key closes it
//   then too. A rewarded ad grants its reward when its `adLength` countdown
//   completes; closing it earlier grants nothing. For its first second on
//   screen it ignores every press and key, so that a tap meant for the game
//   does nothing. A later tap on an interstitial outside the close control
//   is a click.
// - A click (on an interstitial's body or a banner) goes to the click gate
//   first; while the gate is open the ad steps aside (the full-screen ad is
//   neither drawn nor takes input). Only a confirmed click opens the
//   advertiser's address (`clickUrl`) and reports leaving the application;
//   with no gate set a click does nothing.
// - Headless (no renderer) an overlay closes itself when its countdown ends
//   (the reward is earned first) unless input has closed it.
// - A loaded banner is a strip at the top or bottom of the screen until it
//   is hidden or destroyed; a press on it is a click and does not reach the
//   game.
// - Nothing leaves the device: no socket is opened, and the requests (their
//   keywords, extras and child-directed flag) go only to the trace.
// - Every call and event goes to the trace as an "ad" line; a load line
//   carries its request and the partner consent it went out with.
#include "platform/input/screen.h"
#include "platform/sdk/ads_sdk.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

// Unit identifiers of the local network's test ads (any non-empty unit
// works; these are the defaults of the ad service).
inline constexpr const char* kLocalTestBannerUnit = "local-test/banner";
inline constexpr const char* kLocalTestInterstitialUnit = "local-test/interstitial";
inline constexpr const char* kLocalTestRewardedUnit = "local-test/rewarded";

struct LocalAdSettings {
    double fillRate = 1.0; // share of loads that succeed, 0..1
    double latency = 0.5;  // seconds (unscaled) before a load completes or fails
    std::string failMessage = "No fill";
    bool online = true;
    double closeDelay = 2.0; // seconds until a full-screen ad can be closed
    double adLength = 5.0;   // seconds of a full-screen ad (the reward countdown)
    uint64_t seed = 1;       // the fill roll
    bool testPanel = false;  // developers: open the ads test panel
    // Where a confirmed click on a test ad goes (the advertiser's page).
    std::string clickUrl = "https://example.com/";
};

// The full-screen ad's close control is never smaller than this, in screen
// pixels, so that small fingers find it.
inline constexpr float kAdCloseControlMinSide = 80;
// Seconds a new full-screen ad ignores input.
inline constexpr double kAdInputGraceSeconds = 1.0;

// Reads "key=value,key=value" over `settings`: fill (0..1), latency
// (seconds, 0..60), message (text without commas), panel (0 or 1). On a bad
// entry returns false with `error` set and leaves `settings` unchanged.
bool ParseLocalAdSettings(const std::string& text, LocalAdSettings& settings, std::string* error);
// Out-of-range values (from a settings file) are brought into range; the
// network logs what it changed once it is attached to a world.
std::unique_ptr<AdsSdk> MakeLocalAdNetwork(const LocalAdSettings& settings);

// What the renderer draws for the local network, in screen pixels. The close
// control's hit test uses the same rectangles. The texts point into the
// network and hold until its next call.
struct AdOverlayView {
    bool bannerShown = false;
    Rect bannerRect;
    std::string_view bannerUnit;
    bool fullScreen = false; // an interstitial or rewarded ad covers the screen
    Rect screenRect;
    std::string_view format; // "interstitial" or "rewarded"
    std::string_view unit;
    double secondsLeft = 0; // until the close control (interstitial) or the reward (rewarded)
    bool closable = false;  // the close control is shown and works
    bool rewardEarned = false;
    Rect closeRect;
    bool clickGated = false; // a click waits for the gate; the ad steps aside
};

namespace detail {
struct LocalAdCore;
}

class LocalAdNetwork : public AdsSdk {
public:
    explicit LocalAdNetwork(const LocalAdSettings& settings);
    ~LocalAdNetwork() override;

    void Attach(World& world) override;
    bool Tick(World& world, Input& input) override;
    void Initialize(std::function<void(const AdInitStatus&)> onComplete) override;
    void SetPartnerConsent(bool gdprConsent) override;
    void SetPauseAppWhileShowing(bool pause) override;
    void SetClickGate(AdClickGate gate) override;
    std::unique_ptr<BannerAd> CreateBanner(const std::string& unit, AdSize size,
                                           AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) override;
    std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unit) override;

    LocalAdNetwork* AsLocal() override { return this; }
    AdOverlayView view() const;
    const LocalAdSettings& settings() const;
    // Last values handed over; false until set.
    bool partnerConsent() const;
    bool pauseAppWhileShowing() const;

    // Keeps a copy of every "ad" trace line (off by default: long runs with
    // failing loads would grow it without end).
    void KeepJournal(bool keep);
    const std::vector<nlohmann::ordered_json>& journal() const;

private:
    std::shared_ptr<detail::LocalAdCore> core_;
};

// The world's local ad network, or nullptr when it runs another SDK or none.
LocalAdNetwork* LocalAdsOf(World& world);
// The overlay and banner to draw; nothing shown when there is no local network.
AdOverlayView AdOverlayOf(World& world);

} // namespace zb
