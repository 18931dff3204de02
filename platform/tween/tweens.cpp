// Tweens: handles, creation and the bookkeeping behind them (the step is in
// tween_steps.cpp).
#include "platform/tween/tweens.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween_time.h"

#include <algorithm>

namespace zb {

using tween_time::EndFrom;

// ----------------------------------------------------------------- TweenRef

TweenRef& TweenRef::SetDelay(float seconds) {
    if (auto* s = tweens_ ? tweens_->Get(index_, generation_) : nullptr) {
        // A negative delay is stored as 0, and 0 leaves the family's plain bit alone.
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
        // Going back to OutQuad clears kLinear but does not set the plain bit again; an option can
        // only take it away.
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
        // Stop ends the stepping; clearing alive makes Get fail for every copy of this handle at
        // once, while entry and slot stay in place until CompactFamily.
        s->alive = false;
    }
}

// ------------------------------------------------------------ bookkeeping

uint8_t& Tweens::FlagsOf(const Slot& s) {
    // The reference points into the family's vector, so it is good only until that vector grows or
    // is compacted.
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

// A freed slot keeps the generation CompactFamily raised, so handles to its former tween do not
// match. Growing slots_ can move it, so no Slot reference may be held across a creation.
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

// The plan can only move earlier, since another tween may end first. With clock_ at 10 and a
// duration of 0.5, EndFrom gives about 0.499999 and the margin makes the planned time about
// 10.4999.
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
    // Each count is given back by Release. Cancel returns at once for a target whose count is 0,
    // so an uncounted tween would go on writing to a target that is gone.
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
    // Handles to the ended tween stop matching here, although the slot did not pass through
    // CompactFamily.
    ++s.generation;
    s.alive = true;
    // The spare still holds the ended tween's counts, so only an owner that differs needs a
    // change: a pulse restarting on the same object leaves tweenRefs_ as it is.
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
    // Unlike an appended entry, this one still holds the ended tween's values. The caller sets
    // target, end value, duration, sequence and flags; elapsed and delay are reset here, and slot
    // is already right.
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

// The slot keeps alive set, so the returned handle still resolves until CompactFamily frees the
// slot, although the tween is no longer stepped.
void Tweens::CancelNew(Slot& s) {
    Stop(s);
    s.cancelled = true;
}

void Tweens::Link(Slot& s, const Component& owner) {
    // A stopped tween has already given its counts back; linking it would add one that nothing
    // returns.
    if (!(FlagsOf(s) & kLive)) return;
    if (s.link) --s.link->tweenRefs_;
    s.link = &owner;
    ++owner.tweenRefs_;
    // The new link is counted before this test because Release, reached through Stop, takes that
    // count back.
    if (owner.removed()) {
        Stop(s);
        s.cancelled = true;
    }
}

// kLive guards the counts: a second Stop, say Kill after Cancel, returns before Release and takes
// nothing back twice. The entry stays in its array, so positions hold during a walk.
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
        // A tween may write one component and be linked to another, so either match cancels it. If
        // both are this target it was counted twice, and one Stop takes the count from 2 to 0.
        if (!s.alive || s.cancelled || (s.component != &target && s.link != &target)) continue;
        Stop(s);
        s.cancelled = true;
        if (target.tweenRefs_ == 0) return;
    }
}

// Moves live entries down over the stopped ones without changing their order. With entries A, B, C
// and B stopped, C is copied from index 2 to 1 and its slot's position becomes 1, so its handle
// still works.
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
            // Release already gave the counts back, so the owner pointers are simply dropped. The
            // raised generation keeps old handles from matching the slot's next tween.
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
    // Tested after ReleaseSpare, which may itself have raised stale_.
    if (!stale_) return;
    stale_ = 0;
    CompactFamily(transforms_);
    CompactFamily(floats_);
    CompactFamily(colors_);
}

// ---------------------------------------------------------------- creation

TweenRef Tweens::AddTransform(Kind kind, Object& target, const Vec3& to, float duration,
                              uint8_t flags, float power, int jumps) {
    // The clamped length must be known before NewEntry, which plans the end from it.
    const float d = Length(duration, Family::Transform);
    TransformTween& t = NewEntry(transforms_, Family::Transform, target, nullptr, d);
    t.target = &target;
    t.to = to;
    t.duration = d;
    t.power = power;
    t.jumps = jumps < 1 ? 1 : jumps;
    // The number goes up with each creation, even when a reused entry sits early in its array, so
    // it tells creation order where position may not.
    t.sequence = nextSequence_++;
    t.kind = kind;
    // Assigned whole, so that kStarted or kLinear left by an ended tween in a reused entry is
    // cleared.
    t.flags = static_cast<uint8_t>(kLive | flags);
    return Made(t, target.destroyPending());
}

// The raw pointer leads into the component, so the tween is counted on both the component and its
// object, and a Cancel for either stops it.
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

// Counted on image and object as in AddFloat, but the target is the whole colour, alpha included.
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

void Tweens::Purge() {
    Compact();
}

} // namespace zb
