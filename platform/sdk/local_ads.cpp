// The local ad network's face: the SDK calls, the ad objects handed to the
// game, and the overlay view for the renderer.
#include "platform/sdk/local_ads.h"

#include "platform/core/world.h"
#include "platform/sdk/local_ad_core.h"
#include "platform/services/log.h"

namespace zb {

// ------------------------------------------------------------- ad objects

namespace {

using detail::LocalAdCore;

// Holds its core weakly: the ad may outlive the network (a static of the
// game), and then does nothing.
class AdHandle {
public:
    AdHandle(std::weak_ptr<LocalAdCore> core, uint64_t id) : core_(std::move(core)), id_(id) {}
    // Locking first makes this harmless when the network went before the ad. Otherwise the core
    // forgets the ad together with whatever it still had pending.
    ~AdHandle() {
        if (auto c = core_.lock()) c->Release(id_);
    }
    // One handle per id: with a copy, the first of the two to be destroyed would release the ad
    // while the other still used it.
    AdHandle(const AdHandle&) = delete;
    AdHandle& operator=(const AdHandle&) = delete;
    // Runs `f` before returning, so callers may capture their arguments by reference. The locked
    // pointer keeps the core alive until `f` is done, even if the network is destroyed meanwhile.
    // With the network gone, `f` is skipped.
    template <class F> void With(F&& f) const {
        if (auto c = core_.lock()) f(*c, id_);
    }

private:
    std::weak_ptr<LocalAdCore> core_;
    uint64_t id_;
};

// The calls every format shares, forwarded to the core under the ad's id.
template <class Interface, class Events> class LocalAd : public Interface {
public:
    LocalAd(std::weak_ptr<LocalAdCore> core, uint64_t id) : h_(std::move(core), id) {}
    void Subscribe(Events e) override {
        h_.With([&](LocalAdCore& c, uint64_t id) { c.Subscribe(id, std::move(e)); });
    }
    void Unsubscribe() override {
        h_.With([](LocalAdCore& c, uint64_t id) { c.Unsubscribe(id); });
    }
    void Load(const AdRequest& r) override {
        h_.With([&](LocalAdCore& c, uint64_t id) { c.Load(id, r); });
    }
    void Show() override {
        h_.With([](LocalAdCore& c, uint64_t id) { c.Show(id); });
    }

protected:
    // Stays false when the network is gone, because With then never runs the lambda that sets it.
    bool Loaded() const {
        bool loaded = false;
        h_.With([&](LocalAdCore& c, uint64_t id) { loaded = c.IsLoaded(id); });
        return loaded;
    }
    // Keeps the handle and its id, so the core still gets a Release when the object itself goes
    // away.
    void DestroyAd() {
        h_.With([](LocalAdCore& c, uint64_t id) { c.Destroy(id); });
    }

    AdHandle h_;
};

class LocalBanner : public LocalAd<BannerAd, AdEvents> {
public:
    using LocalAd::LocalAd;
    void Hide() override {
        h_.With([](LocalAdCore& c, uint64_t id) { c.Hide(id); });
    }
    void Destroy() override { DestroyAd(); }
};

class LocalInterstitial : public LocalAd<InterstitialAd, AdEvents> {
public:
    using LocalAd::LocalAd;
    bool IsLoaded() const override { return Loaded(); }
    void Destroy() override { DestroyAd(); }
};

// Has no Destroy of its own; the ad is given up when the object is deleted, through the handle's
// destructor.
class LocalRewarded : public LocalAd<RewardedAd, RewardedAdEvents> {
public:
    using LocalAd::LocalAd;
    bool IsLoaded() const override { return Loaded(); }
};

} // namespace

// ------------------------------------------------------------- the network

LocalAdNetwork::LocalAdNetwork(const LocalAdSettings& settings)
    : core_(std::make_shared<detail::LocalAdCore>()) {
    // Clamping edits a copy of the caller's settings. Its warnings stay in the core, since there
    // is no world yet whose log could take them.
    LocalAdSettings s = settings;
    detail::ClampLocalAdSettings(s, core_->warnings);
    core_->settings = s;
    core_->rng = s.seed;
    // A weak pointer: a shared one would make the core own itself and never be freed.
    core_->self = core_;
}

// Dropping `core_` is what turns surviving ad objects into no-ops, as their weak pointers no
// longer lock.
LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::Attach(World& world) {
    core_->world = &world;
    for (const auto& w : core_->warnings)
        world.log().Error(w);
    // Cleared once logged, so that attaching again does not repeat them.
    core_->warnings.clear();
}

// Attaches on the first frame if nobody did before. Once a world is attached, the one passed here
// is not looked at.
bool LocalAdNetwork::Tick(World& world, Input& input) {
    if (!core_->world) Attach(world);
    return core_->Tick(input);
}

// Completion goes through the pending events and never runs inside this call, even with zero
// latency. Called at time 10 with a latency of 0.5, it is due at 10.5.
void LocalAdNetwork::Initialize(std::function<void(const AdInitStatus&)> onComplete) {
    if (core_->Recording()) core_->Record({{"op", "initialize"}});
    detail::Pending p;
    p.due = core_->Now() + core_->settings.latency;
    p.kind = detail::Kind::InitDone;
    p.onInit = std::move(onComplete);
    core_->Schedule(std::move(p));
}

void LocalAdNetwork::SetPartnerConsent(bool gdprConsent) {
    core_->consent = gdprConsent;
    if (core_->Recording()) core_->Record({{"op", "consent"}, {"gdprConsent", gdprConsent}});
}

void LocalAdNetwork::SetPauseAppWhileShowing(bool pause) {
    // Recorded only: no platform we run on pauses the app for an ad.
    core_->pause = pause;
    if (core_->Recording()) core_->Record({{"op", "pauseWhileShowing"}, {"pause", pause}});
}

void LocalAdNetwork::SetClickGate(AdClickGate gate) {
    core_->clickGate = std::move(gate);
}

std::unique_ptr<BannerAd> LocalAdNetwork::CreateBanner(const std::string& unit, AdSize size,
                                                       AdPosition position) {
    uint64_t id = core_->Create(detail::Format::Banner, unit, size, position);
    // The ad object receives the core as a weak pointer, so holding an ad does not keep the
    // network alive.
    return std::make_unique<LocalBanner>(core_, id);
}

std::unique_ptr<InterstitialAd> LocalAdNetwork::CreateInterstitial(const std::string& unit) {
    // Create has one signature for every format, so size and position are passed value-initialised
    // here.
    uint64_t id = core_->Create(detail::Format::Interstitial, unit, {}, {});
    return std::make_unique<LocalInterstitial>(core_, id);
}

std::unique_ptr<RewardedAd> LocalAdNetwork::CreateRewarded(const std::string& unit) {
    uint64_t id = core_->Create(detail::Format::Rewarded, unit, {}, {});
    return std::make_unique<LocalRewarded>(core_, id);
}

AdOverlayView LocalAdNetwork::view() const {
    return core_->View();
}
const LocalAdSettings& LocalAdNetwork::settings() const {
    return core_->settings;
}
bool LocalAdNetwork::partnerConsent() const {
    return core_->consent;
}
bool LocalAdNetwork::pauseAppWhileShowing() const {
    return core_->pause;
}

// Switching off also drops the lines kept so far, so copy them first if they are still needed.
// Repeating `true` leaves them in place.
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

LocalAdNetwork* LocalAdsOf(World& world) {
    AdsSdk* sdk = world.ads();
    return sdk ? sdk->AsLocal() : nullptr;
}

// Without a local network the default view has both the banner and full-screen flags false, so
// callers need no null check.
AdOverlayView AdOverlayOf(World& world) {
    LocalAdNetwork* ads = LocalAdsOf(world);
    return ads ? ads->view() : AdOverlayView{};
}

} // namespace zb
