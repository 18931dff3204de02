/*
 * Simulates an ad network inside the game: it keeps a slot with a small state machine for each ad,
 * and a queue of timed events. Load and Show change the state and queue what follows; Tick then
 * delivers the due events, handles the full-screen ad or the banner, and tells the caller whether
 * the input is taken. overlayAd names the ad covering the game, gatedAd the ad whose click awaits
 * an answer, with 0 for none, and swallowing holds back a press until it is released. Handlers may
 * call back in and destroy ads, so a slot is looked up again before it is used after a handler has
 * run. Layout computes the rectangles for both hit testing and drawing, so the two agree.
 */
#include "platform/sdk/local_ad_core.h"

#include "platform/core/stable_sort.h"

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/services/application.h"
#include "platform/services/trace.h"
#include "platform/time/time.h"

#include <algorithm>
#include <cmath>

namespace zb::detail {

namespace {

const char* FormatName(Format f) {
    switch (f) {
    case Format::Banner:
        return "banner";
    case Format::Interstitial:
        return "interstitial";
    case Format::Rewarded:
        return "rewarded";
    }
    return "";
}

// Calls a copy, so that the handler may destroy the ad that holds it.
template <class F, class... A> void Call(const F& handler, A&&... args) {
    if (!handler) return;
    F copy = handler;
    copy(std::forward<A>(args)...);
}

} // namespace

// Unscaled time lets loads and countdowns go on while the game's time scale is zero. Without a
// world the clock stands at 0.
double LocalAdCore::Now() const {
    return world ? world->time().unscaledTime() : 0;
}

bool LocalAdCore::Online() const {
    return settings.online && (!world || world->app().internetReachable);
}

void LocalAdCore::RecordEvent(const char* event, uint64_t id, const Slot& s,
                              const std::string* message) {
    if (!Recording()) return;
    auto line = Line("event", id, s);
    line["event"] = event;
    if (message) line["message"] = *message;
    Record(std::move(line));
}

// A SplitMix64 step: the state advances by a fixed amount and is then mixed, so the same seed
// gives the same run of fills and misses. Keeping the top 53 bits and dividing by 2^53 gives a
// value from 0 up to, but not including, 1.
double LocalAdCore::Roll() {
    uint64_t z = (rng += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

// Asked before a line is built, so that no JSON is made when nobody reads it.
bool LocalAdCore::Recording() const {
    return keepJournal || (world && world->trace().enabled());
}

void LocalAdCore::Record(nlohmann::ordered_json line) {
    // The trace gets its copy first, because the journal then moves the line away.
    if (world && world->trace().enabled()) world->trace().Emit("ad", line);
    if (keepJournal) journal.push_back(std::move(line));
}

nlohmann::ordered_json LocalAdCore::Line(const char* op, uint64_t id, const Slot& s) const {
    return {{"op", op}, {"format", FormatName(s.format)}, {"unit", s.unit}, {"ad", id}};
}

void LocalAdCore::RecordCall(const char* op, uint64_t id, const Slot& s, const char* result) {
    if (!Recording()) return;
    auto line = Line(op, id, s);
    if (result) line["result"] = result;
    Record(std::move(line));
}

// The pointer is good only until the slot is erased. A handler may release its ad, so call this
// again after running one.
Slot* LocalAdCore::Find(uint64_t id) {
    auto it = ads.find(id);
    return it == ads.end() ? nullptr : &it->second;
}

uint64_t LocalAdCore::Create(Format format, const std::string& unit, AdSize size,
                             AdPosition position) {
    uint64_t id = nextAd++;
    Slot& s = ads[id];
    s.format = format;
    s.unit = unit;
    s.size = size;
    s.position = position;
    if (Recording()) {
        auto line = Line("create", id, s);
        if (format == Format::Banner) {
            line["size"] = size == AdSize::SmartBanner ? "smart" : "banner";
            line["position"] = position == AdPosition::Top ? "top" : "bottom";
        }
        Record(std::move(line));
    }
    return id;
}

void LocalAdCore::Subscribe(uint64_t id, AdEvents events) {
    if (Slot* s = Find(id)) {
        s->events = std::move(events);
        RecordCall("subscribe", id, *s);
    }
}

void LocalAdCore::Subscribe(uint64_t id, RewardedAdEvents events) {
    if (Slot* s = Find(id)) {
        s->rewarded = std::move(events);
        RecordCall("subscribe", id, *s);
    }
}

void LocalAdCore::Unsubscribe(uint64_t id) {
    if (Slot* s = Find(id)) {
        s->events = {};
        s->rewarded = {};
        RecordCall("unsubscribe", id, *s);
    }
}

void LocalAdCore::Load(uint64_t id, const AdRequest& request) {
    Slot* s = Find(id);
    if (!s) return;
    // An ad that is loading or loaded may be loaded again. A refusal is written to the record, but
    // no event follows it.
    const char* refused = s->state == State::Destroyed ? "destroyed"
                          : s->state == State::Showing ? "showing"
                          : s->state == State::Shown   ? "already shown"
                                                       : nullptr;
    if (Recording()) {
        auto line = Line("load", id, *s);
        line["keywords"] = request.keywords;
        line["extras"] = request.extras;
        line["childDirected"] = request.childDirected;
        line["gdprConsent"] = consent;
        if (refused) line["result"] = refused;
        Record(std::move(line));
    }
    if (refused) return;
    // A loaded ad stops being ready here until the new load succeeds; a banner leaves the screen
    // for that time.
    s->state = State::Loading;
    Pending p;
    p.due = Now() + settings.latency;
    p.kind = Kind::LoadDone;
    p.ad = id;
    // Marks this load as the latest. After two quick calls the queue holds numbers 1 and 2 while
    // the slot says 2, so Deliver drops the first and the game hears one answer.
    p.loadSeq = ++s->loadSeq;
    Schedule(std::move(p));
}

bool LocalAdCore::IsLoaded(uint64_t id) {
    Slot* s = Find(id);
    if (!s) return false;
    bool loaded = s->state == State::Loaded;
    RecordCall("isLoaded", id, *s, loaded ? "yes" : "no");
    return loaded;
}

void LocalAdCore::Show(uint64_t id) {
    Slot* s = Find(id);
    if (!s) return;
    if (s->format == Format::Banner) {
        // Works before the banner has loaded too: the flag is kept, and ShownBanner picks the
        // banner up once its state is Loaded.
        s->hidden = false;
        RecordCall("show", id, *s);
        return;
    }
    // The first reason that fits is given. If ad 3 is on screen and ad 4 is loaded, showing 4
    // yields "Another ad is being shown", and 4 stays loaded for a later try.
    std::string why = s->state == State::Shown    ? "The ad has already been shown"
                      : s->state != State::Loaded ? "The ad is not ready"
                      : overlayAd != 0            ? "Another ad is being shown"
                                                  : "";
    if (!why.empty()) {
        RecordCall("show", id, *s, "refused");
        // The interstitial has no event for this; the rewarded ad reports it.
        if (s->format == Format::Rewarded) {
            // Queued even though it is due at once, so that the handler runs from Tick and not
            // inside the caller's Show.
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
    // The overlay is claimed at once, so a second Show before the next Tick is refused. Only the
    // opening event waits in the queue.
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

void LocalAdCore::Hide(uint64_t id) {
    if (Slot* s = Find(id)) {
        s->hidden = true;
        RecordCall("hide", id, *s);
    }
}

void LocalAdCore::Destroy(uint64_t id) {
    Slot* s = Find(id);
    if (!s || s->state == State::Destroyed) return;
    RecordCall("destroy", id, *s);
    // The slot stays, marked as destroyed, so events still queued for it are dropped in Deliver.
    // Clearing the handlers also frees whatever they captured.
    s->state = State::Destroyed;
    s->events = {};
    s->rewarded = {};
    if (overlayAd == id) overlayAd = 0;
}

void LocalAdCore::Release(uint64_t id) {
    Slot* s = Find(id);
    if (!s) return;
    if (s->state != State::Destroyed) RecordCall("release", id, *s);
    if (overlayAd == id) overlayAd = 0;
    // Unlike Destroy, this removes the slot itself; later calls with this id find nothing and
    // return.
    ads.erase(id);
}

void LocalAdCore::Deliver(Pending& p) {
    // This event belongs to no ad, so it has to be handled before the slot lookup, which would
    // drop it.
    if (p.kind == Kind::InitDone) {
        AdInitStatus status;
        status.ready = Online();
        status.description = status.ready ? "Local ad network ready" : "No network";
        if (Recording())
            Record({{"op", "event"}, {"event", "initialized"}, {"ready", status.ready}});
        Call(p.onInit, status);
        return;
    }
    Slot* s = Find(p.ad);
    if (!s || s->state == State::Destroyed) return;
    switch (p.kind) {
    case Kind::LoadDone: {
        if (p.loadSeq != s->loadSeq || s->state != State::Loading) return;
        // An empty message means success, so settings.failMessage must hold text for a miss to
        // count as one. Roll is drawn only when the first two checks pass, so failed loads of
        // those kinds do not shift the random sequence. A fillRate of 1 fills every time, as Roll
        // stays below 1; a fillRate of 0 never fills.
        std::string message = !Online()                     ? "Network error: no connection"
                              : s->unit.empty()             ? "Invalid ad unit id"
                              : Roll() >= settings.fillRate ? settings.failMessage
                                                            : "";
        if (message.empty()) {
            // The state is set before the handler runs, so a loaded handler can call Show right
            // away.
            s->state = State::Loaded;
            RecordEvent("loaded", p.ad, *s);
            if (s->format == Format::Rewarded)
                Call(s->rewarded.loaded);
            else
                Call(s->events.loaded);
        } else {
            s->state = State::Idle;
            RecordEvent("failedToLoad", p.ad, *s, &message);
            if (s->format == Format::Rewarded)
                Call(s->rewarded.failedToLoad, message);
            else
                Call(s->events.failedToLoad, message);
        }
        break;
    }
    case Kind::Opening:
        RecordEvent("opening", p.ad, *s);
        if (s->format == Format::Rewarded)
            Call(s->rewarded.opening);
        else
            Call(s->events.opening);
        break;
    case Kind::FailedToShow:
        RecordEvent("failedToShow", p.ad, *s, &p.message);
        Call(s->rewarded.failedToShow, p.message);
        break;
    case Kind::InitDone:
        break;
    }
}

void LocalAdCore::DeliverDue() {
    // Nothing due, nothing done: most frames stop here.
    const double now = Now();
    if (pending.empty() || nextDue > now) return;
    // Only what was due when the tick began: events scheduled by handlers
    // wait for the next frame, so reload chains cannot spin in one frame.
    due.clear();
    size_t keep = 0;
    double next = 0;
    // Splits the queue in place and finds the next due time. With dues 1.0, 3.0, 2.0 and now at
    // 1.5, the first moves to `due`, the others close up to the front, and next ends as 2.0.
    for (size_t i = 0; i < pending.size(); ++i) {
        if (pending[i].due <= now) {
            due.push_back(std::move(pending[i]));
        } else {
            next = keep == 0 ? pending[i].due : std::min(next, pending[i].due);
            if (keep != i) pending[keep] = std::move(pending[i]);
            ++keep;
        }
    }
    pending.resize(keep);
    nextDue = next;
    // The sort must be stable: events due at the same moment keep the order they had in the queue.
    StableSortSmall(due.begin(), due.end(),
                    [](const Pending& a, const Pending& b) { return a.due < b.due; });
    // Handlers may schedule more (into `pending`) but never reach `due`.
    for (Pending& p : due)
        Deliver(p);
    due.clear();
}

void LocalAdCore::Close(uint64_t id, const char* how) {
    Slot* s = Find(id);
    // Cleared before the closed handler runs, so that handler may show another loaded ad at once.
    overlayAd = 0;
    if (!s) return;
    // Shown is an end state for loading and showing: the game needs a new ad object for the next
    // one.
    s->state = State::Shown;
    if (Recording()) {
        auto line = Line("event", id, *s);
        line["event"] = "closed";
        line["by"] = how;
        line["rewarded"] = rewardGiven;
        Record(std::move(line));
    }
    if (s->format == Format::Rewarded)
        Call(s->rewarded.closed);
    else
        Call(s->events.closed);
}

void LocalAdCore::TickOverlay(Input& input) {
    Slot* s = Find(overlayAd);
    if (!s) {
        overlayAd = 0;
        return;
    }
    const uint64_t id = overlayAd;
    const double elapsed = Now() - shownAt;
    // The reward depends on time alone and comes once per showing. With a closeDelay of 5 and an
    // adLength of 15, an ad closed after 8 seconds gives no reward.
    if (s->format == Format::Rewarded && !rewardGiven && elapsed >= settings.adLength) {
        rewardGiven = true;
        RecordEvent("earnedReward", id, *s);
        Call(s->rewarded.earnedReward, AdReward{"reward", 1});
        // The reward handler may have destroyed the ad or put another in its place; then nothing
        // more is done for this one.
        s = Find(id);
        if (!s || overlayAd != id) return;
    }
    // While the gate asks about a click, the ad waits behind it.
    if (gatedAd) return;
    const Places v = Layout();
    const Vec2 p = input.pointer();
    const bool settling = elapsed < kAdInputGraceSeconds;
    if (input.rawDown()) {
        // Set before the settling test: a tap meant for the game just as the ad appears is
        // withheld from the game, yet neither closes nor clicks the ad.
        swallowing = true;
        if (settling) return;
        if (v.closable && v.closeRect.Contains(p.x, p.y)) {
            Close(id, "close control");
        } else if (s->format == Format::Interstitial) {
            // On an interstitial, a press anywhere outside the working close control is a click;
            // on a rewarded ad it does nothing.
            Click(id);
        }
    } else if (v.closable && !settling && input.rawKeyDown(Key::Escape)) {
        Close(id, "back key");
    } else if (world && !world->renderer() && elapsed >= settings.adLength) {
        // Without a renderer there is no close control to see, so the ad ends by itself. The
        // reward step above has the same time limit and runs first, so a rewarded ad has paid out
        // by now.
        Close(id, "countdown");
    }
}

void LocalAdCore::TickBanner(Input& input) {
    if (!input.rawDown()) return;
    const Places v = Layout();
    const Vec2 p = input.pointer();
    if (!v.bannerShown || !v.bannerRect.Contains(p.x, p.y)) return;
    swallowing = true;
    Click(ShownBanner());
}

namespace {

// Held by the `proceed` handed to the gate: when the gate lets it go, run or
// not, the ad stops waiting.
struct GateTicket {
    // Weak, so that a gate holding on to `proceed` does not keep the network alive.
    std::weak_ptr<LocalAdCore> core;
    uint64_t ad = 0;
    ~GateTicket() {
        // The id is compared so that a late ticket cannot end the wait of another ad.
        if (auto c = core.lock(); c && c->gatedAd == ad) c->gatedAd = 0;
    }
};

} // namespace

void LocalAdCore::Click(uint64_t id) {
    Slot* s = Find(id);
    if (!s || s->state == State::Destroyed || gatedAd) return;
    RecordCall("click", id, *s, clickGate ? "gate" : "no gate");
    if (!clickGate) return;
    gatedAd = id;
    // Shared because std::function copies what it holds. The ticket's destructor runs when the
    // last copy is gone, so a gate that simply drops `proceed` frees the ad as well.
    auto ticket = std::make_shared<GateTicket>();
    ticket->core = self;
    ticket->ad = id;
    // Called through a copy, since the gate may set a new one while it runs.
    AdClickGate gate = clickGate;
    gate([ticket] {
        if (auto c = ticket->core.lock()) {
            c->gatedAd = 0;
            c->ClickConfirmed(ticket->ad);
        }
    });
}

void LocalAdCore::ClickConfirmed(uint64_t id) {
    Slot* s = Find(id);
    // The answer may come many frames after the click, and the ad may be gone by then.
    if (!s || s->state == State::Destroyed) return;
    if (world) world->app().OpenURL(settings.clickUrl);
    // An interstitial's opening and closed events belong to its showing, so a click adds only
    // leftApplication. A banner reports the full run below.
    if (s->format == Format::Interstitial) {
        RecordEvent("leftApplication", id, *s);
        Call(s->events.leftApplication);
        return;
    }
    using Handler = std::function<void()> AdEvents::*;
    static const std::pair<const char*, Handler> kClick[] = {
        {"opening", &AdEvents::opening},
        {"leftApplication", &AdEvents::leftApplication},
        {"closed", &AdEvents::closed}};
    for (const auto& [event, handler] : kClick) {
        s = Find(id);
        if (!s || s->state == State::Destroyed) return;
        RecordEvent(event, id, *s);
        Call(s->events.*handler);
    }
}

bool LocalAdCore::Tick(Input& input) {
    DeliverDue();
    bool covered = false;
    if (swallowing) {
        covered = true;
        // The frame of the release is still covered, so the game does not see the end of a press
        // it never saw begin. The rawHeld test ends the wait if the release itself was missed.
        if (input.rawUp() || !input.rawHeld()) swallowing = false;
    }
    if (overlayAd) {
        // The frame counts as covered even if the ad closes in this call, which keeps the Escape
        // key that closed it from reaching the game.
        TickOverlay(input);
        // Stepped aside for the gate, it leaves the input to the game (all
        // but the press that clicked).
        covered = covered || swallowing || !gatedAd;
    } else if (!covered && !gatedAd) {
        TickBanner(input);
        covered = swallowing;
    }
    return covered;
}

// If several banners are loaded and not hidden, the last one met in `ads` wins; only that one is
// laid out and can be clicked. Returns 0 when there is none.
uint64_t LocalAdCore::ShownBanner() const {
    uint64_t shown = 0;
    for (const auto& [id, s] : ads)
        if (s.format == Format::Banner && s.state == State::Loaded && !s.hidden) shown = id;
    return shown;
}

LocalAdCore::Places LocalAdCore::Layout() const {
    Places v;
    if (!world) return v;
    const float w = static_cast<float>(world->screen().width);
    const float h = static_cast<float>(world->screen().height);
    if (uint64_t id = ShownBanner()) {
        const Slot& b = ads.at(id);
        // The smart banner's height follows the screen height, as on phones.
        float bh = b.size == AdSize::Banner ? 50.0f : h <= 400 ? 32.0f : h <= 720 ? 50.0f : 90.0f;
        // On a 1280 x 720 screen a standard banner at the bottom gets x 480, y 670, 320 x 50; a
        // smart one spans the full 1280, also 50 high.
        float bw = b.size == AdSize::Banner ? std::min(320.0f, w) : w;
        v.bannerShown = true;
        v.bannerRect = {(w - bw) / 2, b.position == AdPosition::Top ? 0.0f : h - bh, bw, bh};
    }
    if (overlayAd && ads.count(overlayAd)) {
        v.closable = Now() - shownAt >= settings.closeDelay;
        // The control takes 8% of the shorter screen side, but no less than the minimum. For 1280
        // x 720 that is 58, if above the minimum, with a margin of 15, so its left edge is at
        // 1207.
        float side = std::max(kAdCloseControlMinSide, std::round(std::min(w, h) * 0.08f));
        float margin = std::round(side / 4);
        v.closeRect = {w - margin - side, margin, side, side};
    }
    return v;
}

AdOverlayView LocalAdCore::View() const {
    AdOverlayView v;
    if (!world) return v;
    const Places places = Layout();
    v.screenRect = {0, 0, static_cast<float>(world->screen().width),
                    static_cast<float>(world->screen().height)};
    v.clickGated = gatedAd != 0;
    if (places.bannerShown) {
        v.bannerShown = true;
        v.bannerUnit = ads.at(ShownBanner()).unit;
        v.bannerRect = places.bannerRect;
    }
    if (overlayAd) {
        auto it = ads.find(overlayAd);
        if (it == ads.end()) return v;
        const Slot& s = it->second;
        const double elapsed = Now() - shownAt;
        // While the gate asks, the ad is reported as not full screen so that the question can be
        // seen; the fields below are still filled in.
        v.fullScreen = !v.clickGated;
        v.format = FormatName(s.format);
        v.unit = s.unit;
        v.closable = places.closable;
        v.rewardEarned = rewardGiven;
        // A rewarded ad counts down to its reward, an interstitial to the moment its close control
        // works. Past that moment the value stays at 0.
        double until = s.format == Format::Rewarded ? settings.adLength : settings.closeDelay;
        v.secondsLeft = std::max(0.0, until - elapsed);
        v.closeRect = places.closeRect;
    }
    return v;
}

} // namespace zb::detail
