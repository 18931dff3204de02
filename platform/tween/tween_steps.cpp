// The tween step: start values, writing, the quiet step and the walk in
// creation order (the rest of Tweens is in tweens.cpp).
#include "platform/core/object.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween_time.h"
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace zb {

namespace {

using tween_time::EndFrom;
using tween_time::kTimeSlack;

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
    if (stale_) Compact();
    clock_ += dt;
    if (active() == 0) return; // a screen that waits: nothing to step or plan
    if (clock_ < nextEvent_ && quietFrames_ < kMostQuietFrames) {
        ++quietFrames_;
        StepQuiet(dt);
        return;
    }
    quietFrames_ = 0;
    StepInOrder(dt);
    if (stale_) Compact();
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
    if (entries.empty()) return;
    const uint8_t bit = Bit(FamilyOf<Entry>());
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

// Every tween in creation order, planning the next frame that must walk so.
// Callbacks may add tweens (they first advance on the next frame) and take
// over entries already stepped, but nothing is compacted until the walk is
// done, so indices hold while references may not. A family is walked on
// its own up to the next tween of another family.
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

// Entries taken over keep their place but carry a later sequence; walks need
// each array in creation order.
template <class Entry> void Tweens::RestoreOrder(std::vector<Entry>& entries) {
    auto bySequence = [](const Entry& a, const Entry& b) { return a.sequence < b.sequence; };
    if (std::is_sorted(entries.begin(), entries.end(), bySequence)) return;
    std::sort(entries.begin(), entries.end(), bySequence);
    for (size_t i = 0; i < entries.size(); ++i)
        slots_[entries[i].slot].position = static_cast<uint32_t>(i);
}

} // namespace zb
