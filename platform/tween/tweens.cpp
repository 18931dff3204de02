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
// How much earlier than computed a start or end is assumed, in seconds: far
// more than the rounding by which one tween's summed time can differ from
// the summed clock between two frames that walk every tween.
constexpr double kEventMargin = 1e-4;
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

float Eased(bool linear, float progress) {
    return ApplyEase(linear ? Ease::Linear : Ease::OutQuad, progress);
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
    if (auto* s = tweens_ ? tweens_->Get(index_, generation_) : nullptr)
        tweens_->DelayOf(*s) = seconds < 0 ? 0 : seconds;
    return *this;
}
TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* s = tweens_ ? tweens_->Get(index_, generation_) : nullptr) {
        uint8_t& flags = tweens_->FlagsOf(*s);
        flags = ease == Ease::Linear ? flags | Tweens::kLinear : flags & ~Tweens::kLinear;
    }
    return *this;
}
TweenRef& TweenRef::OnStart(TweenCallback fn) {
    if (auto* s = tweens_ ? tweens_->Get(index_, generation_) : nullptr) s->onStart = std::move(fn);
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

Tweens::Slot* Tweens::Get(uint32_t index, uint32_t generation) {
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    return s.alive && s.generation == generation ? &s : nullptr;
}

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

float& Tweens::DelayOf(const Slot& s) {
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

uint32_t Tweens::NewSlot(Family family, uint32_t position, Object& object, Component* component) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.alive = true;
    s.cancelled = false;
    s.family = family;
    s.position = position;
    s.object = &object;
    s.component = component;
    s.link = nullptr;
    ++object.tweenRefs_;
    if (component) ++component->tweenRefs_;
    // It starts at its first step: that step walks in order.
    nextEvent_ = std::min(nextEvent_, clock_ - kEventMargin);
    return index;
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
    --s.object->tweenRefs_;
    if (s.component) --s.component->tweenRefs_;
    if (s.link) --s.link->tweenRefs_;
    stale_ = true;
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
    if (!stale_) return;
    stale_ = false;
    CompactFamily(transforms_);
    CompactFamily(floats_);
    CompactFamily(colors_);
}

// ---------------------------------------------------------------- creation

TweenRef Tweens::AddTransform(Kind kind, Object& target, const Vec3& to, float duration) {
    const auto position = static_cast<uint32_t>(transforms_.size());
    const uint32_t slot = NewSlot(Family::Transform, position, target, nullptr);
    TransformTween t{};
    t.target = &target;
    t.to = to;
    t.duration = duration < 0 ? 0 : duration;
    t.jumps = 1;
    t.sequence = nextSequence_++;
    t.slot = slot;
    t.kind = kind;
    t.flags = kLive;
    transforms_.push_back(t);
    Slot& s = slots_[slot];
    if (target.destroyPending()) {
        Stop(s);
        s.cancelled = true;
    }
    return TweenRef(this, slot, s.generation);
}

TweenRef Tweens::AddFloat(float* target, Component& component, float to, float duration) {
    const auto position = static_cast<uint32_t>(floats_.size());
    const uint32_t slot = NewSlot(Family::Float, position, component.object(), &component);
    FloatTween t{};
    t.target = target;
    t.to = to;
    t.duration = duration < 0 ? 0 : duration;
    t.sequence = nextSequence_++;
    t.slot = slot;
    t.flags = kLive;
    floats_.push_back(t);
    Slot& s = slots_[slot];
    if (component.removed() || component.object().destroyPending()) {
        Stop(s);
        s.cancelled = true;
    }
    return TweenRef(this, slot, s.generation);
}

TweenRef Tweens::Move(Object& o, const Vec3& to, float d) {
    return AddTransform(Kind::Move, o, to, d);
}

TweenRef Tweens::LocalMove(Object& o, const Vec3& to, float d) {
    return AddTransform(Kind::LocalMove, o, to, d);
}

TweenRef Tweens::Rotate(Object& o, const Vec3& to, float d, RotateMode mode) {
    TweenRef r = AddTransform(Kind::Rotate, o, to, d);
    if (mode == RotateMode::Fast) transforms_.back().flags |= kFastRotate;
    return r;
}

TweenRef Tweens::LocalRotate(Object& o, const Vec3& to, float d, RotateMode mode) {
    TweenRef r = AddTransform(Kind::LocalRotate, o, to, d);
    if (mode == RotateMode::Fast) transforms_.back().flags |= kFastRotate;
    return r;
}

TweenRef Tweens::Scale(Object& o, const Vec3& to, float d) {
    return AddTransform(Kind::Scale, o, to, d);
}

TweenRef Tweens::LocalJump(Object& o, const Vec3& to, float power, int jumps, float d,
                           bool snapping) {
    TweenRef r = AddTransform(Kind::LocalJump, o, to, d);
    TransformTween& t = transforms_.back();
    t.power = power;
    t.jumps = jumps < 1 ? 1 : jumps;
    if (snapping) t.flags |= kSnapping;
    return r;
}

TweenRef Tweens::Fade(SpriteRenderer& s, float alpha, float d) {
    return AddFloat(&s.color.a, s, alpha, d);
}

TweenRef Tweens::Fill(Image& img, float amount, float d) {
    return AddFloat(&img.fillAmount, img, amount, d);
}

TweenRef Tweens::Color(Image& img, const zb::Color& to, float d) {
    const auto position = static_cast<uint32_t>(colors_.size());
    const uint32_t slot = NewSlot(Family::Color, position, img.object(), &img);
    ColorTween t{};
    t.target = &img.color;
    t.to = to;
    t.duration = d < 0 ? 0 : d;
    t.sequence = nextSequence_++;
    t.slot = slot;
    t.flags = kLive;
    colors_.push_back(t);
    Slot& s = slots_[slot];
    if (img.removed() || img.object().destroyPending()) {
        Stop(s);
        s.cancelled = true;
    }
    return TweenRef(this, slot, s.generation);
}

// ------------------------------------------------------------ start, apply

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

void Tweens::Apply(TransformTween& t, float e) {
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

namespace {

void ReadStartValue(float* target, float& from) {
    from = *target;
}
void ReadStartValue(zb::Color* target, zb::Color& from) {
    from = *target;
}
void ApplyValue(float* target, float from, float to, float e) {
    *target = e >= 1 ? to : from + (to - from) * e;
}
void ApplyValue(zb::Color* target, const zb::Color& from, const zb::Color& to, float e) {
    *target = e >= 1 ? to : zb::Color::Lerp(from, to, e);
}

} // namespace

// -------------------------------------------------------------------- steps

void Tweens::Update(double dt) {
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
    PlanNextEvent();
}

// No tween starts or ends in this frame, so no callback runs and the
// families never write the same thing: each array is written in its own
// loop, with the arithmetic of StepOne.
void Tweens::StepQuiet(double dt) {
    for (TransformTween& t : transforms_) {
        t.elapsed += dt;
        if (t.flags & kStarted) Apply(t, Eased(t.flags & kLinear, Progress(t)));
    }
    for (FloatTween& t : floats_) {
        t.elapsed += dt;
        if (t.flags & kStarted)
            ApplyValue(t.target, t.from, t.to, Eased(t.flags & kLinear, Progress(t)));
    }
    for (ColorTween& t : colors_) {
        t.elapsed += dt;
        if (t.flags & kStarted)
            ApplyValue(t.target, t.from, t.to, Eased(t.flags & kLinear, Progress(t)));
    }
}

// Every tween in creation order. Arrays may grow under the callbacks (new
// tweens wait for the next frame) but are compacted only afterwards, so
// indices hold while references may not. A family is walked on its own up
// to the next tween of another family: what callbacks add comes after
// `limit`, so those bounds hold while it is walked.
void Tweens::StepInOrder(double dt) {
    const uint64_t limit = nextSequence_;
    size_t i[3] = {0, 0, 0};
    auto next = [&](auto& entries, size_t k) {
        return k < entries.size() && entries[k].sequence < limit ? entries[k].sequence : UINT64_MAX;
    };
    auto run = [&](auto& entries, size_t& k, uint64_t bound) {
        do
            StepOne(entries, k++, dt);
        while (next(entries, k) < bound);
    };
    while (true) {
        uint64_t a = next(transforms_, i[0]), b = next(floats_, i[1]), c = next(colors_, i[2]);
        if (a == UINT64_MAX && b == UINT64_MAX && c == UINT64_MAX) break;
        if (a < b && a < c)
            run(transforms_, i[0], std::min(b, c));
        else if (b < c)
            run(floats_, i[1], std::min(a, c));
        else
            run(colors_, i[2], std::min(a, b));
    }
}

template <class Entry> void Tweens::StepOne(std::vector<Entry>& entries, size_t index, double dt) {
    if (!(entries[index].flags & kLive)) return;
    entries[index].elapsed += dt;
    if (entries[index].elapsed + kTimeSlack < entries[index].delay) return;
    if (!(entries[index].flags & kStarted)) {
        Entry& t = entries[index];
        t.flags |= kStarted;
        if constexpr (std::is_same_v<Entry, TransformTween>)
            ReadStart(t);
        else
            ReadStartValue(t.target, t.from);
        Slot& s = slots_[t.slot];
        if (s.onStart) {
            auto fn = std::move(s.onStart); // the callback may grow the arrays
            fn();
            if (!(entries[index].flags & kLive)) return;
        }
    }
    Entry& t = entries[index];
    const float progress = Progress(t);
    if (progress >= 1) {
        if constexpr (std::is_same_v<Entry, TransformTween>)
            Apply(t, 1.0f);
        else
            ApplyValue(t.target, t.from, t.to, 1.0f);
        Slot& s = slots_[t.slot];
        auto done = std::move(s.onComplete);
        Stop(s);
        s.alive = false;
        if (done) done();
    } else {
        if constexpr (std::is_same_v<Entry, TransformTween>)
            Apply(t, Eased(t.flags & kLinear, progress));
        else
            ApplyValue(t.target, t.from, t.to, Eased(t.flags & kLinear, progress));
    }
}

// The earliest clock at which some tween may start or end, from each one's
// own summed time.
void Tweens::PlanNextEvent() {
    double earliest = std::numeric_limits<double>::infinity();
    auto consider = [&](const auto& entries) {
        for (const auto& t : entries) {
            double at = t.delay - kTimeSlack;
            // float(run / duration) reaches 1 a hair before run reaches duration
            if (t.flags & kStarted) at += t.duration * (1.0 - 0x1p-24);
            earliest = std::min(earliest, clock_ + (at - t.elapsed));
        }
    };
    consider(transforms_);
    consider(floats_);
    consider(colors_);
    nextEvent_ = earliest - kEventMargin;
}

void Tweens::Purge() {
    Compact();
}

} // namespace zb
