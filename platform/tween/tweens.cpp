#include "platform/tween/tweens.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace zb {

namespace {

constexpr double kTimeSlack = 1e-6;
// Frames between two walks in order at most, so that rounding can never
// add up to the margin.
constexpr int kMostQuietFrames = 1024;

float ShortestDelta(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

template <class Entry> float Progress(const Entry& t) {
    // A microsecond of slack: frame steps summed in floating point land a
    // hair short of the duration, which must not cost a whole frame.
    double run = t.elapsed - t.delay + kTimeSlack;
    return t.duration <= 0 ? 1.0f : static_cast<float>(run / t.duration);
}

void ApplyValue(float* target, float from, float to, float e) {
    *target = e >= 1 ? to : from + (to - from) * e;
}
void ApplyValue(zb::Color* target, const zb::Color& from, const zb::Color& to, float e) {
    *target = e >= 1 ? to : zb::Color::Lerp(from, to, e);
}

float Eased(bool linear, float progress) {
    return ApplyEase(linear ? Ease::Linear : Ease::OutQuad, progress);
}

// The time after its creation, in its own summed time, from which a tween
// may end: float(run / duration) reaches 1 a hair before run reaches
// duration.
double EndFrom(double delay, double duration) {
    return delay - kTimeSlack + duration * (1.0 - 0x1p-24);
}

} // namespace

float ApplyEase(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::OutQuad:
        return t * (2 - t);
    }
    return t;
}

// ----------------------------------------------------------------- TweenRef

TweenRef& TweenRef::SetDelay(float seconds) {
    if (auto* s = tweens_ ? tweens_->Get(index_, generation_) : nullptr) {
        tweens_->DelayOf(*s) = seconds < 0 ? 0 : seconds;
        if (seconds > 0) tweens_->NotPlain(s->family);
        tweens_->WalkNext(); // its start or end moved
    }
    return *this;
}
TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* s = tweens_ ? tweens_->Get(index_, generation_) : nullptr) {
        uint8_t& flags = tweens_->FlagsOf(*s);
        flags = ease == Ease::Linear ? flags | Tweens::kLinear : flags & ~Tweens::kLinear;
        if (ease != Ease::OutQuad) tweens_->NotPlain(s->family);
    }
    return *this;
}
TweenRef& TweenRef::OnStart(TweenCallback fn) {
    if (auto* s = tweens_ ? tweens_->Get(index_, generation_) : nullptr) {
        uint8_t& flags = tweens_->FlagsOf(*s);
        if (!(flags & Tweens::kStarted)) {
            // its start now calls back, so it comes in order with the rest
            flags = fn ? flags | Tweens::kStartCall : flags & ~Tweens::kStartCall;
            tweens_->WalkNext();
        }
        s->onStart = std::move(fn);
    }
    return *this;
}
TweenRef& TweenRef::OnComplete(TweenCallback fn) {
    if (auto* s = tweens_ ? tweens_->Get(index_, generation_) : nullptr)
        s->onComplete = std::move(fn);
    return *this;
}
TweenRef& TweenRef::SetLink(const Component& owner) {
    if (auto* s = tweens_ ? tweens_->Get(index_, generation_) : nullptr) tweens_->Link(*s, owner);
    return *this;
}
bool TweenRef::alive() const {
    return tweens_ && tweens_->Get(index_, generation_);
}
void TweenRef::Kill() {
    if (auto* s = tweens_ ? tweens_->Get(index_, generation_) : nullptr) {
        tweens_->Stop(*s);
        s->alive = false;
    }
}

// ------------------------------------------------------------ bookkeeping

uint8_t& Tweens::FlagsOf(const Slot& s) {
    switch (s.family) {
    case Family::Transform:
        return transforms_[s.position].flags;
    case Family::Float:
        return floats_[s.position].flags;
    case Family::Color:
        break;
    }
    return colors_[s.position].flags;
}

double& Tweens::DelayOf(const Slot& s) {
    switch (s.family) {
    case Family::Transform:
        return transforms_[s.position].delay;
    case Family::Float:
        return floats_[s.position].delay;
    case Family::Color:
        break;
    }
    return colors_[s.position].delay;
}

uint32_t Tweens::NewSlot(Family family, uint32_t position) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        slotCount_ = index + 1;
    }
    Slot& s = slots_[index];
    s.family = family;
    s.position = position;
    return index;
}

// A negative duration is none; a tween longer than 0 keeps its family plain
// until its options say otherwise.
float Tweens::Length(float duration, Family family) {
    if (duration > 0) [[likely]]
        return duration;
    NotPlain(family);
    return duration < 0 ? 0 : duration;
}

void Tweens::PlanEnd(float duration) {
    // Without a start callback its first event is its end (a delay or an
    // OnStart set later brings the walk forward).
    nextEvent_ = std::min(nextEvent_, clock_ + EndFrom(0, duration) - kEventMargin);
}

template <class Entry>
Entry& Tweens::Append(std::vector<Entry>& entries, Family family, Object& object,
                      Component* component, float duration) {
    const auto position = static_cast<uint32_t>(entries.size());
    const uint32_t slot = NewSlot(family, position);
    Slot& s = slots_[slot];
    s.alive = true;
    s.cancelled = false;
    s.object = &object;
    s.component = component;
    s.link = nullptr;
    ++object.tweenRefs_;
    if (component) ++component->tweenRefs_;
    PlanEnd(duration);
    appendedInWalk_ |= Bit(family);
    Entry& t = entries.emplace_back();
    t.slot = slot;
    return t;
}

template <class Entry>
inline Entry& Tweens::NewEntry(std::vector<Entry>& entries, Family family, Object& object,
                               Component* component, float duration) {
    NotStarted(family);
    if (!spare_.held || spare_.family != family)
        return Append(entries, family, object, component, duration);
    // Made from the completion of the tween whose entry this was: nobody
    // reaches that one any more. The hold it kept on what it wrote passes on
    // where the new tween writes the same.
    spare_.held = false;
    // It now carries the latest creation: an entry appended before it in
    // this walk stands after it.
    if (appendedInWalk_ & Bit(family)) unsorted_ |= Bit(family);
    reusedInWalk_ |= Bit(family);
    Slot& s = slots_[spare_.slot];
    ++s.generation;
    s.alive = true;
    if (s.object != &object) {
        --s.object->tweenRefs_;
        ++object.tweenRefs_;
        s.object = &object;
    }
    if (s.component != component) {
        if (s.component) --s.component->tweenRefs_;
        if (component) ++component->tweenRefs_;
        s.component = component;
    }
    if (s.link) {
        --s.link->tweenRefs_;
        s.link = nullptr;
    }
    s.onStart.Reset();
    PlanEnd(duration);
    Entry& t = entries[spare_.position];
    t.elapsed = 0;
    t.delay = 0;
    return t;
}

// The handle of a tween just made; one for a target already going is
// cancelled at once.
template <class Entry> TweenRef Tweens::Made(const Entry& t, bool gone) {
    const uint32_t slot = t.slot;
    Slot& s = slots_[slot];
    if (gone) CancelNew(s);
    return TweenRef(this, slot, s.generation);
}

void Tweens::CancelNew(Slot& s) {
    Stop(s);
    s.cancelled = true;
}

void Tweens::Link(Slot& s, const Component& owner) {
    if (!(FlagsOf(s) & kLive)) return;
    if (s.link) --s.link->tweenRefs_;
    s.link = &owner;
    ++owner.tweenRefs_;
    if (owner.removed()) {
        Stop(s);
        s.cancelled = true;
    }
}

void Tweens::Stop(Slot& s) {
    uint8_t& flags = FlagsOf(s);
    if (!(flags & kLive)) return;
    flags = static_cast<uint8_t>(flags & ~kLive);
    Release(s);
}

void Tweens::Release(Slot& s) {
    --s.object->tweenRefs_;
    if (s.component) --s.component->tweenRefs_;
    if (s.link) --s.link->tweenRefs_;
    ++stale_;
}

void Tweens::ReleaseSpare() {
    if (!spare_.held) return;
    spare_.held = false;
    Release(slots_[spare_.slot]);
}

void Tweens::Cancel(const Object& target) {
    if (target.tweenRefs_ == 0) return;
    for (Slot& s : slots_) {
        if (!s.alive || s.cancelled || s.object != &target) continue;
        Stop(s);
        s.cancelled = true;
        if (target.tweenRefs_ == 0) return;
    }
}

void Tweens::Cancel(const Component& target) {
    if (target.tweenRefs_ == 0) return;
    for (Slot& s : slots_) {
        if (!s.alive || s.cancelled || (s.component != &target && s.link != &target)) continue;
        Stop(s);
        s.cancelled = true;
        if (target.tweenRefs_ == 0) return;
    }
}

template <class Entry> void Tweens::CompactFamily(std::vector<Entry>& entries) {
    size_t keep = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        Entry& e = entries[i];
        Slot& s = slots_[e.slot];
        if (e.flags & kLive) {
            s.position = static_cast<uint32_t>(keep);
            if (keep != i) entries[keep] = e;
            ++keep;
        } else {
            s.alive = false;
            s.cancelled = false;
            ++s.generation;
            s.onStart.Reset();
            s.onComplete.Reset();
            s.object = nullptr;
            s.component = nullptr;
            s.link = nullptr;
            freeSlots_.push_back(e.slot);
        }
    }
    entries.resize(keep);
}

void Tweens::Compact() {
    if (walking_) return; // a callback purged: the walk compacts when it is done
    ReleaseSpare();       // positions move
    if (!stale_) return;
    stale_ = 0;
    CompactFamily(transforms_);
    CompactFamily(floats_);
    CompactFamily(colors_);
}

// Entries taken over keep their place but carry a later sequence; walks need
// each array in creation order.
template <class Entry> void Tweens::RestoreOrder(std::vector<Entry>& entries) {
    auto bySequence = [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; };
    if (std::is_sorted(entries.begin(), entries.end(), bySequence)) return;
    std::sort(entries.begin(), entries.end(), bySequence);
    for (size_t i = 0; i < entries.size(); ++i)
        slots_[entries[i].slot].position = static_cast<uint32_t>(i);
}

// ---------------------------------------------------------------- creation

TweenRef Tweens::AddTransform(Kind kind, Object& target, const Vec3& to, float duration,
                              uint8_t flags, float power, int jumps) {
    const float d = Length(duration, Family::Transform);
    TransformTween& t = NewEntry(transforms_, Family::Transform, target, nullptr, d);
    t.target = &target;
    t.to = to;
    t.duration = d;
    t.power = power;
    t.jumps = jumps < 1 ? 1 : jumps;
    t.sequence = nextSequence_++;
    t.kind = kind;
    t.flags = static_cast<uint8_t>(kLive | flags);
    return Made(t, target.destroyPending());
}

inline TweenRef Tweens::AddFloat(float* target, Component& component, float to, float duration) {
    const float d = Length(duration, Family::Float);
    FloatTween& t = NewEntry(floats_, Family::Float, component.object(), &component, d);
    t.target = target;
    t.to = to;
    t.duration = d;
    t.sequence = nextSequence_++;
    t.flags = kLive;
    return Made(t, component.removed() || component.object().destroyPending());
}

TweenRef Tweens::Move(Object& o, const Vec3& to, float d) {
    return AddTransform(Kind::Move, o, to, d);
}

TweenRef Tweens::LocalMove(Object& o, const Vec3& to, float d) {
    return AddTransform(Kind::LocalMove, o, to, d);
}

TweenRef Tweens::Rotate(Object& o, const Vec3& to, float d, RotateMode mode) {
    return AddTransform(Kind::Rotate, o, to, d, mode == RotateMode::Fast ? kFastRotate : 0);
}

TweenRef Tweens::LocalRotate(Object& o, const Vec3& to, float d, RotateMode mode) {
    return AddTransform(Kind::LocalRotate, o, to, d, mode == RotateMode::Fast ? kFastRotate : 0);
}

TweenRef Tweens::Scale(Object& o, const Vec3& to, float d) {
    return AddTransform(Kind::Scale, o, to, d);
}

TweenRef Tweens::LocalJump(Object& o, const Vec3& to, float power, int jumps, float d,
                           bool snapping) {
    return AddTransform(Kind::LocalJump, o, to, d, snapping ? kSnapping : 0, power, jumps);
}

TweenRef Tweens::Fade(SpriteRenderer& s, float alpha, float d) {
    return AddFloat(&s.color.a, s, alpha, d);
}

TweenRef Tweens::Fill(Image& img, float amount, float d) {
    return AddFloat(&img.fillAmount, img, amount, d);
}

TweenRef Tweens::Color(Image& img, const zb::Color& to, float duration) {
    const float d = Length(duration, Family::Color);
    ColorTween& t = NewEntry(colors_, Family::Color, img.object(), &img, d);
    t.target = &img.color;
    t.to = to;
    t.duration = d;
    t.sequence = nextSequence_++;
    t.flags = kLive;
    return Made(t, img.removed() || img.object().destroyPending());
}

// ------------------------------------------------------------ start, apply

void Tweens::ReadStart(FloatTween& t) {
    t.from = *t.target;
}

void Tweens::ReadStart(ColorTween& t) {
    t.from = *t.target;
}

void Tweens::ReadStart(TransformTween& t) {
    Object& o = *t.target;
    switch (t.kind) {
    case Kind::Move:
        t.from = o.position();
        break;
    case Kind::LocalMove:
    case Kind::LocalJump:
        t.from = o.localPosition();
        break;
    case Kind::Rotate:
    case Kind::LocalRotate: {
        t.from = t.kind == Kind::Rotate ? o.rotation() : o.localRotation();
        if (t.flags & kFastRotate) {
            // Store the target as from + shortest delta so that lerping turns the short way.
            t.to = {t.from.x + ShortestDelta(t.from.x, t.to.x),
                    t.from.y + ShortestDelta(t.from.y, t.to.y),
                    t.from.z + ShortestDelta(t.from.z, t.to.z)};
        }
        break;
    }
    case Kind::Scale:
        t.from = o.localScale();
        break;
    }
}

void Tweens::Write(FloatTween& t, float e) {
    ApplyValue(t.target, t.from, t.to, e);
}

void Tweens::Write(ColorTween& t, float e) {
    ApplyValue(t.target, t.from, t.to, e);
}

void Tweens::Write(TransformTween& t, float e) {
    Object& o = *t.target;
    const bool done = e >= 1;
    switch (t.kind) {
    case Kind::Move:
        o.SetPosition(done ? t.to : Vec3::Lerp(t.from, t.to, e));
        break;
    case Kind::LocalMove:
        o.SetLocalPosition(done ? t.to : Vec3::Lerp(t.from, t.to, e));
        break;
    case Kind::Rotate:
        o.SetRotation(done ? t.to : Vec3::Lerp(t.from, t.to, e));
        break;
    case Kind::LocalRotate:
        o.SetLocalRotation(done ? t.to : Vec3::Lerp(t.from, t.to, e));
        break;
    case Kind::Scale:
        o.SetLocalScale(done ? t.to : Vec3::Lerp(t.from, t.to, e));
        break;
    case Kind::LocalJump: {
        Vec3 p = done ? t.to : Vec3::Lerp(t.from, t.to, e);
        if (!done) {
            float f = e * static_cast<float>(t.jumps);
            f -= std::floor(f);
            p.y += t.power * 4.0f * f * (1.0f - f);
        }
        if (t.flags & kSnapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        o.SetLocalPosition(p);
        break;
    }
    }
}

// -------------------------------------------------------------------- steps

void Tweens::Update(double dt) {
    if (dt < 0) plain_ = 0; // progress may fall to 0 and below
    Compact();
    clock_ += dt;
    if (clock_ < nextEvent_ && quietFrames_ < kMostQuietFrames) {
        ++quietFrames_;
        StepQuiet(dt);
        return;
    }
    quietFrames_ = 0;
    StepInOrder(dt);
    Compact();
    if (unsorted_) {
        if (unsorted_ & Bit(Family::Transform)) RestoreOrder(transforms_);
        if (unsorted_ & Bit(Family::Float)) RestoreOrder(floats_);
        if (unsorted_ & Bit(Family::Color)) RestoreOrder(colors_);
        unsorted_ = 0;
    }
}

// No tween ends or calls back in this frame, and the families never write
// the same thing: each array is written in its own loop, with the
// arithmetic of StepOne (starts without a callback included).
void Tweens::StepQuiet(double dt) {
    StepQuietFamily(transforms_, dt);
    StepQuietFamily(floats_, dt);
    StepQuietFamily(colors_, dt);
}

template <class Entry> void Tweens::StepQuietFamily(std::vector<Entry>& entries, double dt) {
    const auto bit = static_cast<uint8_t>(1u << static_cast<int>(FamilyOf<Entry>()));
    if (plain_ & bit) {
        // Every one out-quadratic, longer than 0 and without delay, so it
        // starts at its first step: Progress and Eased with those known (the
        // progress is above 0, as time never runs back).
        auto write = [](Entry& t) {
            const auto p = static_cast<float>((t.elapsed + kTimeSlack) / t.duration);
            Write(t, p >= 1 ? 1.0f : p * (2 - p));
        };
        if (started_ & bit) {
            for (Entry& t : entries) {
                t.elapsed += dt;
                write(t);
            }
            return;
        }
        for (Entry& t : entries) {
            t.elapsed += dt;
            if (!(t.flags & kStarted)) {
                t.flags |= kStarted;
                ReadStart(t);
            }
            write(t);
        }
        started_ |= bit;
        return;
    }
    bool plain = true;
    for (Entry& t : entries) {
        t.elapsed += dt;
        if (!(t.flags & kStarted)) {
            if (t.elapsed + kTimeSlack < t.delay) {
                plain = false;
                continue;
            }
            t.flags |= kStarted;
            ReadStart(t);
        }
        Write(t, Eased(t.flags & kLinear, Progress(t)));
        plain = plain && (t.flags & kLinear) == 0 && t.delay == 0 && t.duration > 0;
    }
    if (plain) { // none waits out a delay, so all started
        plain_ |= bit;
        started_ |= bit;
    }
}

// Every tween in creation order, planning the next frame that must walk so. Arrays may grow under
// the callbacks (new tweens wait for the next frame) but are compacted only afterwards, so indices
// hold while references may not. A family is walked on its own up to the next tween of another
// family: what callbacks add comes after `limit`, so those bounds hold while it is walked.
void Tweens::StepInOrder(double dt) {
    nextEvent_ = std::numeric_limits<double>::infinity();
    reusedInWalk_ = appendedInWalk_ = 0;
    // The arrays are in creation order, so what this frame steps is what
    // they held when it began; callbacks append past that (or take over
    // entries already stepped).
    const size_t end[3] = {transforms_.size(), floats_.size(), colors_.size()};
    size_t i[3] = {0, 0, 0};
    auto next = [&](auto& entries, int f) {
        return i[f] < end[f] ? entries[i[f]].sequence : UINT64_MAX;
    };
    auto run = [&](auto& entries, int f, uint64_t bound) {
        size_t& k = i[f];
        if (bound == UINT64_MAX) { // the other families are done
            StepUpTo(entries, k, end[f], dt);
            return;
        }
        do
            StepOneOf(entries, k++, dt);
        while (next(entries, f) < bound);
    };
    walking_ = true;
    while (true) {
        uint64_t a = next(transforms_, 0), b = next(floats_, 1), c = next(colors_, 2);
        if (a == UINT64_MAX && b == UINT64_MAX && c == UINT64_MAX) break;
        if (a < b && a < c)
            run(transforms_, 0, std::min(b, c));
        else if (b < c)
            run(floats_, 1, std::min(a, c));
        else
            run(colors_, 2, std::min(a, b));
    }
    walking_ = false;
}

template <class Entry>
void Tweens::StepOneOf(std::vector<Entry>& entries, size_t index, double dt) {
    StepOne(entries, index, dt);
}

template <class Entry>
void Tweens::StepUpTo(std::vector<Entry>& entries, size_t& index, size_t end, double dt) {
    for (size_t k = index; k < end; ++k)
        StepOne(entries, k, dt);
    index = end;
}

template <class Entry>
inline void Tweens::StepOne(std::vector<Entry>& entries, size_t index, double dt) {
    Entry* t = &entries[index];
    if (!(t->flags & kLive)) return;
    t->elapsed += dt;
    // A plain family has no delays (see StepQuietFamily).
    if (!(plain_ & Bit(FamilyOf<Entry>())) && t->elapsed + kTimeSlack < t->delay) {
        Stays(*t);
        return;
    }
    if (!(t->flags & kStarted)) {
        const bool call = t->flags & kStartCall;
        t->flags = static_cast<uint8_t>((t->flags | kStarted) & ~kStartCall);
        ReadStart(*t);
        if (call) {
            auto fn = std::move(slots_[t->slot].onStart); // the callback may grow the arrays
            if (fn) fn();
            t = &entries[index];
            if (!(t->flags & kLive)) return;
        }
    }
    const bool plain = plain_ & Bit(FamilyOf<Entry>()); // a start callback may set options
    const float progress =
        plain ? static_cast<float>((t->elapsed + kTimeSlack) / t->duration) : Progress(*t);
    if (progress < 1) {
        Write(*t, plain ? progress * (2 - progress) : Eased(t->flags & kLinear, progress));
        Stays(*t);
        return;
    }
    End(entries, index);
}

// The tween reached its end: it stops and calls back. While the callback
// runs it still holds what it wrote (and is linked to), so that a tween the
// callback makes in its family can take over its entry and slot as they are.
template <class Entry> inline void Tweens::End(std::vector<Entry>& entries, size_t index) {
    Entry& t = entries[index];
    Write(t, 1.0f);
    t.flags = static_cast<uint8_t>(t.flags & ~kLive);
    Slot& s = slots_[t.slot];
    s.alive = false;
    if (!s.onComplete) {
        Release(s);
        return;
    }
    TweenCallback done = std::move(s.onComplete);
    spare_ = {FamilyOf<Entry>(), static_cast<uint32_t>(index), t.slot, true};
    done();
    ReleaseSpare();
}

// The tween goes on after its step in order: it plans its next event, and
// stands after any entry taken over earlier in the walk.
template <class Entry> void Tweens::Stays(const Entry& t) {
    if (reusedInWalk_ & Bit(FamilyOf<Entry>())) unsorted_ |= Bit(FamilyOf<Entry>());
    PlanEvent(t);
}

// The earliest clock at which the tween may start with a callback or end,
// from its own summed time.
template <class Entry> void Tweens::PlanEvent(const Entry& t) {
    const double at = t.flags & kStartCall ? t.delay - kTimeSlack : EndFrom(t.delay, t.duration);
    nextEvent_ = std::min(nextEvent_, clock_ + (at - t.elapsed) - kEventMargin);
}

void Tweens::Purge() {
    Compact();
}

} // namespace zb
