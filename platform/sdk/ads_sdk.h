#pragma once
// The ad SDK the ad service runs on. The frame loop ticks it once per frame
// (unscaled time) before the game sees the input, so that SDK events are
// delivered on the frame loop and a full-screen ad can take the pointer.
//
// Every event reaches its subscriber from Tick, never from inside the call
// that caused it. An event handler may destroy or replace the ad that raised
// it. Ad objects may outlive the SDK; every call on them then does nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zb {

class Input;
class LocalAdNetwork;
class World;

// What one load asks for: targeting keywords and string extras for the
// network (for example "npa" = "1": non-personalised ads only), and whether
// the app is directed at children (the network then treats the request
// under its rules for children's apps).
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
    bool childDirected = false;

    AdRequest& AddKeyword(std::string keyword) {
        keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequest& AddExtra(std::string key, std::string value) {
        extras[std::move(key)] = std::move(value);
        return *this;
    }
    AdRequest& TagForChildDirectedTreatment(bool directed) {
        childDirected = directed;
        return *this;
    }
};

// Asked by the SDK before a click on an ad may leave the app: `proceed`
// runs only once a grown-up has confirmed; dropping it leaves the click
// without effect. Without a gate no click goes anywhere.
using AdClickGate = std::function<void(std::function<void()> proceed)>;

// Banner sizes: the standard 320 x 50 strip, or the full screen width with a
// height the SDK picks for the screen.
enum class AdSize { Banner, SmartBanner };
enum class AdPosition { Top, Bottom };

struct AdInitStatus {
    bool ready = false;      // the network can be reached
    std::string description; // for the log
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// The events of a banner and of an interstitial. Unset handlers are skipped.
struct AdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

struct RewardedAdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void(const AdReward& reward)> earnedReward;
    std::function<void()> closed;
};

// Subscribe replaces the handlers; Unsubscribe drops them all.
class BannerAd {
public:
    virtual ~BannerAd() = default;
    virtual void Subscribe(AdEvents events) = 0;
    virtual void Unsubscribe() = 0;
    virtual void Load(const AdRequest& request) = 0;
    // A loaded banner is on screen unless hidden.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Takes it off the screen for good; no event follows.
    virtual void Destroy() = 0;
};

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void Subscribe(AdEvents events) = 0;
    virtual void Unsubscribe() = 0;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    // Shows a loaded ad over the whole game; each ad is shown once.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual void Subscribe(RewardedAdEvents events) = 0;
    virtual void Unsubscribe() = 0;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

class AdsSdk {
public:
    virtual ~AdsSdk() = default;
    // Called once by the world that owns the SDK, before anything else.
    virtual void Attach(World& world) { (void)world; }
    // Delivers due events. Returns true while an ad takes the game's input
    // (the game then sees no pointer press and no key).
    virtual bool Tick(World& world, Input& input) = 0;

    // Every call asks again; each completion is reported.
    virtual void Initialize(std::function<void(const AdInitStatus&)> onComplete) = 0;
    // The GDPR consent handed to the mediation partner network. It may be
    // set again at any time, before or after initialisation; every later
    // request goes out with the value in force (earlier ones keep theirs).
    virtual void SetPartnerConsent(bool gdprConsent) = 0;
    // Asks that the app pause while a full-screen ad is shown (where the
    // platform supports it).
    virtual void SetPauseAppWhileShowing(bool pause) = 0;
    // The check every click on an ad passes first (none: clicks do nothing).
    virtual void SetClickGate(AdClickGate gate) { (void)gate; }

    virtual std::unique_ptr<BannerAd> CreateBanner(const std::string& unit, AdSize size,
                                                   AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unit) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewarded(const std::string& unit) = 0;

    // The built-in local network, when this is it: it has the game draw
    // its ads (a real SDK draws its own).
    virtual LocalAdNetwork* AsLocal() { return nullptr; }
};

} // namespace zb
