#pragma once
// The state of the local ad network: every ad object by id, the events
// waiting for their time, the full-screen ad on screen and the journal. The
// network owns it; ad objects hold it weakly, so that they may outlive it.
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/local_ads.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zb {

class Input;
class World;

namespace detail {

enum class Format { Banner, Interstitial, Rewarded };
enum class State { Idle, Loading, Loaded, Showing, Shown, Destroyed };

struct Slot {
    Format format = Format::Banner;
    std::string unit;
    State state = State::Idle;
    uint64_t loadSeq = 0; // only the latest load completes
    AdEvents events;      // banner, interstitial
    RewardedAdEvents rewarded;
    AdSize size = AdSize::SmartBanner;
    AdPosition position = AdPosition::Top;
    bool hidden = false; // banner
};

enum class Kind { InitDone, LoadDone, Opening, FailedToShow };

struct Pending {
    double due = 0;
    Kind kind = Kind::LoadDone;
    uint64_t ad = 0;
    uint64_t loadSeq = 0;
    std::string message;
    std::function<void(const AdInitStatus&)> onInit;
};

struct LocalAdCore {
    LocalAdSettings settings;
    std::vector<std::string> warnings;
    World* world = nullptr;
    std::map<uint64_t, Slot> ads;
    uint64_t nextAd = 1;
    std::vector<Pending> pending; // in the order scheduled
    double nextDue = 0;           // the earliest `due` of `pending`
    std::vector<Pending> due;     // scratch of DeliverDue, kept for its memory
    uint64_t overlayAd = 0;       // 0: no full-screen ad
    double shownAt = 0;
    bool rewardGiven = false;
    bool swallowing = false; // a press that began on an ad, until it is released
    bool consent = false;
    bool pause = false;
    std::weak_ptr<LocalAdCore> self; // for the gate's tickets
    AdClickGate clickGate;
    uint64_t gatedAd = 0; // an ad whose click waits for the gate
    uint64_t rng = 0;
    bool keepJournal = false;
    std::vector<nlohmann::ordered_json> journal;

    double Now() const;
    // The network is reachable: not --offline, and the app sees a connection.
    bool Online() const;

    // splitmix64: the fill roll, independent of the game's random numbers.
    double Roll();

    // Whether "ad" lines go anywhere (the trace is open or the journal is
    // kept): they are built only then.
    bool Recording() const;
    void Record(nlohmann::ordered_json line);
    nlohmann::ordered_json Line(const char* op, uint64_t id, const Slot& s) const;
    void RecordCall(const char* op, uint64_t id, const Slot& s, const char* result = nullptr);
    void RecordEvent(const char* event, uint64_t id, const Slot& s,
                     const std::string* message = nullptr);

    Slot* Find(uint64_t id);
    void Schedule(Pending p) {
        nextDue = pending.empty() ? p.due : std::min(nextDue, p.due);
        pending.push_back(std::move(p));
    }

    // The calls of the ad objects, by id.
    uint64_t Create(Format format, const std::string& unit, AdSize size, AdPosition position);
    void Subscribe(uint64_t id, AdEvents events);
    void Subscribe(uint64_t id, RewardedAdEvents events);
    void Unsubscribe(uint64_t id);
    void Load(uint64_t id, const AdRequest& request);
    bool IsLoaded(uint64_t id);
    void Show(uint64_t id);
    void Hide(uint64_t id);
    void Destroy(uint64_t id);
    // The ad object went away: forget it and whatever it had pending.
    void Release(uint64_t id);

    // The frame: due events, then the overlay or the banner.
    bool Tick(Input& input);
    void DeliverDue();
    void Deliver(Pending& p);
    // The full-screen ad's countdowns and its close control.
    void TickOverlay(Input& input);
    void Close(uint64_t id, const char* how);
    // A press on a shown banner is a click on the ad.
    void TickBanner(Input& input);
    // A click asks the gate first; only a confirmed one leaves the app.
    void Click(uint64_t id);
    void ClickConfirmed(uint64_t id);

    // The most recently created banner that is on screen, or 0.
    uint64_t ShownBanner() const;
    AdOverlayView View() const;
    // The rectangles of View() alone, for the hit tests of every frame.
    struct Places {
        bool bannerShown = false;
        Rect bannerRect;
        bool closable = false;
        Rect closeRect;
    };
    Places Layout() const;
};

// Brings settings from a file into range; each change becomes a warning.
void ClampLocalAdSettings(LocalAdSettings& settings, std::vector<std::string>& warnings);

} // namespace detail
} // namespace zb
