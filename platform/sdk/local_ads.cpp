#include "platform/sdk/local_ads.h"

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/trace.h"
#include "platform/time/time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace zb {

// ------------------------------------------------------------- settings

namespace {

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool ReadNumber(const std::string& text, double min, double max, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

std::string Shown(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Brings `value` into [min, max]; a value that is not a number takes `fallback`.
void Clamp(double& value, double min, double max, double fallback, const char* what,
           std::vector<std::string>& warnings) {
    double fixed = std::isnan(value) ? fallback : std::min(std::max(value, min), max);
    if (fixed == value) return;
    warnings.push_back("Local ad network: " + std::string(what) + " " + Shown(value) +
                       " is out of range " + Shown(min) + ".." + Shown(max) + "; using " +
                       Shown(fixed));
    value = fixed;
}

constexpr double kMaxLatency = 60;

} // namespace

bool ParseLocalAdSettings(const std::string& text, LocalAdSettings& settings, std::string* error) {
    LocalAdSettings out = settings;
    auto fail = [error](const std::string& why) {
        if (error) *error = "--ads: " + why;
        return false;
    };
    if (Trim(text).empty()) return true;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos
                                                                         : comma - start);
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        size_t eq = item.find('=');
        std::string key = Trim(item.substr(0, eq));
        if (eq == std::string::npos)
            return fail(key.empty() ? "empty entry" : "'" + key + "' needs a value (key=value)");
        std::string value = Trim(item.substr(eq + 1));
        if (key == "fill") {
            if (!ReadNumber(value, 0, 1, out.fillRate))
                return fail("fill expects a number from 0 to 1, got '" + value + "'");
        } else if (key == "latency") {
            if (!ReadNumber(value, 0, kMaxLatency, out.latency))
                return fail("latency expects seconds from 0 to 60, got '" + value + "'");
        } else if (key == "message") {
            if (value.empty()) return fail("message must not be empty");
            out.failMessage = value;
        } else if (key == "panel") {
            if (value != "0" && value != "1")
                return fail("panel expects 0 or 1, got '" + value + "'");
            out.testPanel = value == "1";
        } else {
            return fail("unknown setting '" + key + "' (one of: fill, latency, message, panel)");
        }
    }
    settings = out;
    return true;
}

// ------------------------------------------------------------- the core

namespace detail {

namespace {

enum class Format { Banner, Interstitial, Rewarded };
enum class State { Idle, Loading, Loaded, Showing, Shown, Destroyed };

const char* FormatName(Format f) {
    switch (f) {
    case Format::Banner: return "banner";
    case Format::Interstitial: return "interstitial";
    case Format::Rewarded: return "rewarded";
    }
    return "";
}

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

// Calls a copy, so that the handler may destroy the ad that holds it.
template <class F, class... A> void Call(const F& handler, A&&... args) {
    if (!handler) return;
    F copy = handler;
    copy(std::forward<A>(args)...);
}

} // namespace

struct LocalAdCore {
    LocalAdSettings settings;
    std::vector<std::string> warnings;
    World* world = nullptr;
    std::map<uint64_t, Slot> ads;
    uint64_t nextAd = 1;
    std::vector<Pending> pending; // in the order scheduled
    uint64_t overlayAd = 0;       // 0: no full-screen ad
    double shownAt = 0;
    bool rewardGiven = false;
    bool swallowing = false; // a press that began on an ad, until it is released
    bool consent = false;
    bool pause = false;
    uint64_t rng = 0;
    bool keepJournal = false;
    std::vector<nlohmann::ordered_json> journal;

    double Now() const { return world ? world->time().unscaledTime() : 0; }
    bool Online() const { return settings.online && (!world || world->app().internetReachable); }

    // splitmix64: the fill roll, independent of the game's random numbers.
    double Roll() {
        uint64_t z = (rng += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) / 9007199254740992.0;
    }

    void Record(nlohmann::ordered_json line) {
        if (world && world->trace().enabled()) world->trace().Emit("ad", line);
        if (keepJournal) journal.push_back(std::move(line));
    }
    nlohmann::ordered_json Line(const char* op, uint64_t id, const Slot& s) const {
        return {{"op", op}, {"format", FormatName(s.format)}, {"unit", s.unit}, {"ad", id}};
    }
    void RecordCall(const char* op, uint64_t id, const Slot& s, const char* result = nullptr) {
        auto line = Line(op, id, s);
        if (result) line["result"] = result;
        Record(std::move(line));
    }
    void RecordEvent(const char* event, uint64_t id, const Slot& s,
                     const std::string* message = nullptr) {
        auto line = Line("event", id, s);
        line["event"] = event;
        if (message) line["message"] = *message;
        Record(std::move(line));
    }

    Slot* Find(uint64_t id) {
        auto it = ads.find(id);
        return it == ads.end() ? nullptr : &it->second;
    }

    void Schedule(Pending p) { pending.push_back(std::move(p)); }

    uint64_t Create(Format format, const std::string& unit, AdSize size, AdPosition position) {
        uint64_t id = nextAd++;
        Slot& s = ads[id];
        s.format = format;
        s.unit = unit;
        s.size = size;
        s.position = position;
        auto line = Line("create", id, s);
        if (format == Format::Banner) {
            line["size"] = size == AdSize::SmartBanner ? "smart" : "banner";
            line["position"] = position == AdPosition::Top ? "top" : "bottom";
        }
        Record(std::move(line));
        return id;
    }

    void Subscribe(uint64_t id, AdEvents events) {
        if (Slot* s = Find(id)) {
            s->events = std::move(events);
            RecordCall("subscribe", id, *s);
        }
    }
    void Subscribe(uint64_t id, RewardedAdEvents events) {
        if (Slot* s = Find(id)) {
            s->rewarded = std::move(events);
            RecordCall("subscribe", id, *s);
        }
    }
    void Unsubscribe(uint64_t id) {
        if (Slot* s = Find(id)) {
            s->events = {};
            s->rewarded = {};
            RecordCall("unsubscribe", id, *s);
        }
    }

    void Load(uint64_t id, const AdRequest& request) {
        Slot* s = Find(id);
        if (!s) return;
        auto line = Line("load", id, *s);
        line["keywords"] = request.keywords;
        line["extras"] = request.extras;
        const char* refused = s->state == State::Destroyed ? "destroyed"
                              : s->state == State::Showing ? "showing"
                              : s->state == State::Shown   ? "already shown"
                                                           : nullptr;
        if (refused) {
            line["result"] = refused;
            Record(std::move(line));
            return;
        }
        Record(std::move(line));
        s->state = State::Loading;
        Pending p;
        p.due = Now() + settings.latency;
        p.kind = Kind::LoadDone;
        p.ad = id;
        p.loadSeq = ++s->loadSeq;
        Schedule(std::move(p));
    }

    bool IsLoaded(uint64_t id) {
        Slot* s = Find(id);
        if (!s) return false;
        bool loaded = s->state == State::Loaded;
        RecordCall("isLoaded", id, *s, loaded ? "yes" : "no");
        return loaded;
    }

    void Show(uint64_t id) {
        Slot* s = Find(id);
        if (!s) return;
        if (s->format == Format::Banner) {
            s->hidden = false;
            RecordCall("show", id, *s);
            return;
        }
        std::string why = s->state == State::Shown    ? "The ad has already been shown"
                          : s->state != State::Loaded ? "The ad is not ready"
                          : overlayAd != 0            ? "Another ad is being shown"
                                                      : "";
        if (!why.empty()) {
            RecordCall("show", id, *s, "refused");
            // The interstitial has no event for this; the rewarded ad reports it.
            if (s->format == Format::Rewarded) {
                Pending p;
                p.due = Now();
                p.kind = Kind::FailedToShow;
                p.ad = id;
                p.message = why;
                Schedule(std::move(p));
            }
            return;
        }
        RecordCall("show", id, *s);
        s->state = State::Showing;
        overlayAd = id;
        shownAt = Now();
        rewardGiven = false;
        Pending p;
        p.due = Now();
        p.kind = Kind::Opening;
        p.ad = id;
        Schedule(std::move(p));
    }

    void Hide(uint64_t id) {
        if (Slot* s = Find(id)) {
            s->hidden = true;
            RecordCall("hide", id, *s);
        }
    }

    void Destroy(uint64_t id) {
        Slot* s = Find(id);
        if (!s || s->state == State::Destroyed) return;
        RecordCall("destroy", id, *s);
        s->state = State::Destroyed;
        s->events = {};
        s->rewarded = {};
        if (overlayAd == id) overlayAd = 0;
    }

    // The ad object went away: forget it and whatever it had pending.
    void Release(uint64_t id) {
        Slot* s = Find(id);
        if (!s) return;
        if (s->state != State::Destroyed) RecordCall("release", id, *s);
        if (overlayAd == id) overlayAd = 0;
        ads.erase(id);
    }

    void Deliver(Pending& p) {
        if (p.kind == Kind::InitDone) {
            AdInitStatus status;
            status.ready = Online();
            status.description = status.ready ? "Local ad network ready" : "No network";
            Record({{"op", "event"}, {"event", "initialized"}, {"ready", status.ready}});
            Call(p.onInit, status);
            return;
        }
        Slot* s = Find(p.ad);
        if (!s || s->state == State::Destroyed) return;
        switch (p.kind) {
        case Kind::LoadDone: {
            if (p.loadSeq != s->loadSeq || s->state != State::Loading) return;
            std::string message = !Online()         ? "Network error: no connection"
                                  : s->unit.empty() ? "Invalid ad unit id"
                                  : Roll() >= settings.fillRate ? settings.failMessage
                                                                : "";
            if (message.empty()) {
                s->state = State::Loaded;
                RecordEvent("loaded", p.ad, *s);
                if (s->format == Format::Rewarded) Call(s->rewarded.loaded);
                else Call(s->events.loaded);
            } else {
                s->state = State::Idle;
                RecordEvent("failedToLoad", p.ad, *s, &message);
                if (s->format == Format::Rewarded) Call(s->rewarded.failedToLoad, message);
                else Call(s->events.failedToLoad, message);
            }
            break;
        }
        case Kind::Opening:
            RecordEvent("opening", p.ad, *s);
            if (s->format == Format::Rewarded) Call(s->rewarded.opening);
            else Call(s->events.opening);
            break;
        case Kind::FailedToShow:
            RecordEvent("failedToShow", p.ad, *s, &p.message);
            Call(s->rewarded.failedToShow, p.message);
            break;
        case Kind::InitDone: break;
        }
    }

    void DeliverDue() {
        // Only what was due when the tick began: events scheduled by handlers
        // wait for the next frame, so reload chains cannot spin in one frame.
        const double now = Now();
        std::vector<Pending> due;
        std::vector<Pending> later;
        for (Pending& p : pending) (p.due <= now ? due : later).push_back(std::move(p));
        pending = std::move(later);
        std::stable_sort(due.begin(), due.end(),
                         [](const Pending& a, const Pending& b) { return a.due < b.due; });
        for (Pending& p : due) Deliver(p);
    }

    void Close(uint64_t id, const char* how) {
        Slot* s = Find(id);
        overlayAd = 0;
        if (!s) return;
        s->state = State::Shown;
        auto line = Line("event", id, *s);
        line["event"] = "closed";
        line["by"] = how;
        line["rewarded"] = rewardGiven;
        Record(std::move(line));
        if (s->format == Format::Rewarded) Call(s->rewarded.closed);
        else Call(s->events.closed);
    }

    // The full-screen ad's countdowns and its close control.
    void TickOverlay(Input& input) {
        Slot* s = Find(overlayAd);
        if (!s) {
            overlayAd = 0;
            return;
        }
        const uint64_t id = overlayAd;
        const double elapsed = Now() - shownAt;
        if (s->format == Format::Rewarded && !rewardGiven && elapsed >= settings.adLength) {
            rewardGiven = true;
            RecordEvent("earnedReward", id, *s);
            Call(s->rewarded.earnedReward, AdReward{"reward", 1});
            s = Find(id);
            if (!s || overlayAd != id) return;
        }
        const AdOverlayView v = View();
        const Vec2 p = input.pointer();
        if (input.rawDown()) {
            swallowing = true;
            if (v.closable && v.closeRect.Contains(p.x, p.y)) {
                Close(id, "close control");
            } else if (s->format == Format::Interstitial) {
                RecordEvent("leftApplication", id, *s);
                Call(s->events.leftApplication);
            }
        } else if (v.closable && input.rawKeyDown(Key::Escape)) {
            Close(id, "back key");
        } else if (world && !world->renderer() && elapsed >= settings.adLength) {
            Close(id, "countdown");
        }
    }

    // A press on a shown banner is a click on the ad.
    void TickBanner(Input& input) {
        if (!input.rawDown()) return;
        const AdOverlayView v = View();
        const Vec2 p = input.pointer();
        if (!v.bannerShown || !v.bannerRect.Contains(p.x, p.y)) return;
        swallowing = true;
        const uint64_t id = ShownBanner();
        using Handler = std::function<void()> AdEvents::*;
        static const std::pair<const char*, Handler> kClick[] = {
            {"opening", &AdEvents::opening},
            {"leftApplication", &AdEvents::leftApplication},
            {"closed", &AdEvents::closed}};
        for (const auto& [event, handler] : kClick) {
            Slot* s = Find(id);
            if (!s || s->state == State::Destroyed) return;
            RecordEvent(event, id, *s);
            Call(s->events.*handler);
        }
    }

    bool Tick(Input& input) {
        DeliverDue();
        bool covered = false;
        if (swallowing) {
            covered = true;
            if (input.rawUp() || !input.rawHeld()) swallowing = false;
        }
        if (overlayAd) {
            TickOverlay(input);
            covered = true;
        } else if (!covered) {
            TickBanner(input);
            covered = swallowing;
        }
        return covered;
    }

    // The most recently created banner that is on screen, or 0.
    uint64_t ShownBanner() const {
        uint64_t shown = 0;
        for (const auto& [id, s] : ads)
            if (s.format == Format::Banner && s.state == State::Loaded && !s.hidden) shown = id;
        return shown;
    }

    AdOverlayView View() const {
        AdOverlayView v;
        if (!world) return v;
        const float w = static_cast<float>(world->screen().width);
        const float h = static_cast<float>(world->screen().height);
        v.screenRect = {0, 0, w, h};
        if (uint64_t id = ShownBanner()) {
            const Slot& b = ads.at(id);
            // The smart banner's height follows the screen height, as on phones.
            float bh = b.size == AdSize::Banner ? 50.0f : h <= 400 ? 32.0f : h <= 720 ? 50.0f : 90.0f;
            float bw = b.size == AdSize::Banner ? std::min(320.0f, w) : w;
            v.bannerShown = true;
            v.bannerUnit = b.unit;
            v.bannerRect = {(w - bw) / 2, b.position == AdPosition::Top ? 0.0f : h - bh, bw, bh};
        }
        if (overlayAd) {
            auto it = ads.find(overlayAd);
            if (it == ads.end()) return v;
            const Slot& s = it->second;
            const double elapsed = Now() - shownAt;
            v.fullScreen = true;
            v.format = FormatName(s.format);
            v.unit = s.unit;
            v.closable = elapsed >= settings.closeDelay;
            v.rewardEarned = rewardGiven;
            double until = s.format == Format::Rewarded ? settings.adLength : settings.closeDelay;
            v.secondsLeft = std::max(0.0, until - elapsed);
            float side = std::max(44.0f, std::round(std::min(w, h) * 0.08f));
            float margin = std::round(side / 4);
            v.closeRect = {w - margin - side, margin, side, side};
        }
        return v;
    }
};

} // namespace detail

// ------------------------------------------------------------- ad objects

namespace {

using detail::LocalAdCore;

// Holds its core weakly: the ad may outlive the network (a static of the
// game), and then does nothing.
class AdHandle {
public:
    AdHandle(std::weak_ptr<LocalAdCore> core, uint64_t id) : core_(std::move(core)), id_(id) {}
    ~AdHandle() {
        if (auto c = core_.lock()) c->Release(id_);
    }
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;
    template <class F> void With(F&& f) const {
        if (auto c = core_.lock()) f(*c, id_);
    }

private:
    std::weak_ptr<LocalAdCore> core_;
    uint64_t id_;
};

class LocalBanner : public BannerAd {
public:
    LocalBanner(std::weak_ptr<LocalAdCore> core, uint64_t id) : h_(std::move(core), id) {}
    void Subscribe(AdEvents e) override {
        h_.With([&](LocalAdCore& c, uint64_t id) { c.Subscribe(id, std::move(e)); });
    }
    void Unsubscribe() override { h_.With([](LocalAdCore& c, uint64_t id) { c.Unsubscribe(id); }); }
    void Load(const AdRequest& r) override {
        h_.With([&](LocalAdCore& c, uint64_t id) { c.Load(id, r); });
    }
    void Show() override { h_.With([](LocalAdCore& c, uint64_t id) { c.Show(id); }); }
    void Hide() override { h_.With([](LocalAdCore& c, uint64_t id) { c.Hide(id); }); }
    void Destroy() override { h_.With([](LocalAdCore& c, uint64_t id) { c.Destroy(id); }); }

private:
    AdHandle h_;
};

class LocalInterstitial : public InterstitialAd {
public:
    LocalInterstitial(std::weak_ptr<LocalAdCore> core, uint64_t id) : h_(std::move(core), id) {}
    void Subscribe(AdEvents e) override {
        h_.With([&](LocalAdCore& c, uint64_t id) { c.Subscribe(id, std::move(e)); });
    }
    void Unsubscribe() override { h_.With([](LocalAdCore& c, uint64_t id) { c.Unsubscribe(id); }); }
    void Load(const AdRequest& r) override {
        h_.With([&](LocalAdCore& c, uint64_t id) { c.Load(id, r); });
    }
    bool IsLoaded() const override {
        bool loaded = false;
        h_.With([&](LocalAdCore& c, uint64_t id) { loaded = c.IsLoaded(id); });
        return loaded;
    }
    void Show() override { h_.With([](LocalAdCore& c, uint64_t id) { c.Show(id); }); }
    void Destroy() override { h_.With([](LocalAdCore& c, uint64_t id) { c.Destroy(id); }); }

private:
    AdHandle h_;
};

class LocalRewarded : public RewardedAd {
public:
    LocalRewarded(std::weak_ptr<LocalAdCore> core, uint64_t id) : h_(std::move(core), id) {}
    void Subscribe(RewardedAdEvents e) override {
        h_.With([&](LocalAdCore& c, uint64_t id) { c.Subscribe(id, std::move(e)); });
    }
    void Unsubscribe() override { h_.With([](LocalAdCore& c, uint64_t id) { c.Unsubscribe(id); }); }
    void Load(const AdRequest& r) override {
        h_.With([&](LocalAdCore& c, uint64_t id) { c.Load(id, r); });
    }
    bool IsLoaded() const override {
        bool loaded = false;
        h_.With([&](LocalAdCore& c, uint64_t id) { loaded = c.IsLoaded(id); });
        return loaded;
    }
    void Show() override { h_.With([](LocalAdCore& c, uint64_t id) { c.Show(id); }); }

private:
    AdHandle h_;
};

} // namespace

// ------------------------------------------------------------- the network

LocalAdNetwork::LocalAdNetwork(const LocalAdSettings& settings)
    : core_(std::make_shared<detail::LocalAdCore>()) {
    LocalAdSettings s = settings;
    auto& warn = core_->warnings;
    Clamp(s.fillRate, 0, 1, LocalAdSettings{}.fillRate, "fill rate", warn);
    Clamp(s.latency, 0, kMaxLatency, LocalAdSettings{}.latency, "latency", warn);
    Clamp(s.closeDelay, 0, 600, LocalAdSettings{}.closeDelay, "close delay", warn);
    Clamp(s.adLength, 0, 600, LocalAdSettings{}.adLength, "ad length", warn);
    if (s.failMessage.empty()) s.failMessage = LocalAdSettings{}.failMessage;
    core_->settings = s;
    core_->rng = s.seed;
}

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Attach(World& world) {
    core_->world = &world;
    for (const auto& w : core_->warnings) world.log().Error(w);
    core_->warnings.clear();
}

bool LocalAdNetwork::Tick(World& world, Input& input) {
    if (!core_->world) Attach(world);
    return core_->Tick(input);
}

void LocalAdNetwork::Initialize(std::function<void(const AdInitStatus&)> onComplete) {
    core_->Record({{"op", "initialize"}});
    detail::Pending p;
    p.due = core_->Now() + core_->settings.latency;
    p.kind = detail::Kind::InitDone;
    p.onInit = std::move(onComplete);
    core_->Schedule(std::move(p));
}

void LocalAdNetwork::SetPartnerConsent(bool gdprConsent) {
    core_->consent = gdprConsent;
    core_->Record({{"op", "consent"}, {"gdprConsent", gdprConsent}});
}

void LocalAdNetwork::SetPauseAppWhileShowing(bool pause) {
    // Recorded only: no platform we run on pauses the app for an ad.
    core_->pause = pause;
    core_->Record({{"op", "pauseWhileShowing"}, {"pause", pause}});
}

std::unique_ptr<BannerAd> LocalAdNetwork::CreateBanner(const std::string& unit, AdSize size,
                                                       AdPosition position) {
    uint64_t id = core_->Create(detail::Format::Banner, unit, size, position);
    return std::make_unique<LocalBanner>(core_, id);
}

std::unique_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& unit) {
    uint64_t id = core_->Create(detail::Format::Interstitial, unit, {}, {});
    return std::make_unique<LocalInterstitial>(core_, id);
}

std::unique_ptr<RewardedAd> LocalAdNetwork::CreateRewarded(const std::string& unit) {
    uint64_t id = core_->Create(detail::Format::Rewarded, unit, {}, {});
    return std::make_unique<LocalRewarded>(core_, id);
}

AdOverlayView LocalAdNetwork::view() const { return core_->View(); }
const LocalAdSettings& LocalAdNetwork::settings() const { return core_->settings; }
bool LocalAdNetwork::partnerConsent() const { return core_->consent; }
bool LocalAdNetwork::pauseAppWhileShowing() const { return core_->pause; }

void LocalAdNetwork::KeepJournal(bool keep) {
    core_->keepJournal = keep;
    if (!keep) core_->journal.clear();
}

const std::vector<nlohmann::ordered_json>& LocalAdNetwork::journal() const {
    return core_->journal;
}

std::unique_ptr<AdsSdk> MakeLocalAdNetwork(const LocalAdSettings& settings) {
    return std::make_unique<LocalAdNetwork>(settings);
}

LocalAdNetwork* LocalAdsOf(World& world) { return dynamic_cast<LocalAdNetwork*>(world.ads()); }

AdOverlayView AdOverlayOf(World& world) {
    LocalAdNetwork* ads = LocalAdsOf(world);
    return ads ? ads->view() : AdOverlayView{};
}

} // namespace zb
