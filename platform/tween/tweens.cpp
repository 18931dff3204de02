#include "platform/tween/tweens.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"

#include <cmath>

namespace zb {

namespace {
constexpr double kTimeSlack = 1e-6;
}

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
    if (auto* t = tweens_ ? tweens_->Get(index_, generation_) : nullptr)
        t->delay = seconds < 0 ? 0 : seconds;
    return *this;
}
TweenRef& TweenRef::SetEase(Ease ease) {
    if (auto* t = tweens_ ? tweens_->Get(index_, generation_) : nullptr) t->ease = ease;
    return *this;
}
TweenRef& TweenRef::OnStart(std::function<void()> fn) {
    if (auto* t = tweens_ ? tweens_->Get(index_, generation_) : nullptr) t->onStart = std::move(fn);
    return *this;
}
TweenRef& TweenRef::OnComplete(std::function<void()> fn) {
    if (auto* t = tweens_ ? tweens_->Get(index_, generation_) : nullptr)
        t->onComplete = std::move(fn);
    return *this;
}
TweenRef& TweenRef::SetLink(const Component& owner) {
    if (auto* t = tweens_ ? tweens_->Get(index_, generation_) : nullptr) {
        t->hasLink = true;
        t->link = owner.id();
    }
    return *this;
}
bool TweenRef::alive() const {
    return tweens_ && tweens_->Get(index_, generation_);
}
void TweenRef::Kill() {
    if (tweens_ && tweens_->Get(index_, generation_)) tweens_->pool_[index_].alive = false;
}

// ------------------------------------------------------------------- Tweens

Tweens::Tween* Tweens::Get(uint32_t index, uint32_t generation) {
    if (index >= pool_.size()) return nullptr;
    Tween& t = pool_[index];
    return t.alive && t.generation == generation ? &t : nullptr;
}

TweenRef Tweens::Add(Kind kind, ObjectId object, ComponentId component, float duration) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(pool_.size());
        pool_.emplace_back();
    }
    Tween& t = pool_[index];
    uint32_t gen = t.generation;
    t = Tween{};
    t.generation = gen;
    t.alive = true;
    t.kind = kind;
    t.object = object;
    t.component = component;
    t.duration = duration < 0 ? 0 : duration;
    active_.push_back(index);
    return TweenRef(this, index, gen);
}

void Tweens::Free(uint32_t index) {
    Tween& t = pool_[index];
    t.alive = false;
    ++t.generation;
    t.onStart = nullptr;
    t.onComplete = nullptr;
    free_.push_back(index);
}

TweenRef Tweens::Move(Object& o, const Vec3& to, float d) {
    TweenRef r = Add(Kind::Move, o.id(), {}, d);
    pool_[active_.back()].to = to;
    return r;
}

TweenRef Tweens::LocalMove(Object& o, const Vec3& to, float d) {
    TweenRef r = Add(Kind::LocalMove, o.id(), {}, d);
    pool_[active_.back()].to = to;
    return r;
}

TweenRef Tweens::Rotate(Object& o, const Vec3& to, float d, RotateMode mode) {
    TweenRef r = Add(Kind::Rotate, o.id(), {}, d);
    pool_[active_.back()].to = to;
    pool_[active_.back()].mode = mode;
    return r;
}

TweenRef Tweens::LocalRotate(Object& o, const Vec3& to, float d, RotateMode mode) {
    TweenRef r = Add(Kind::LocalRotate, o.id(), {}, d);
    pool_[active_.back()].to = to;
    pool_[active_.back()].mode = mode;
    return r;
}

TweenRef Tweens::Scale(Object& o, const Vec3& to, float d) {
    TweenRef r = Add(Kind::Scale, o.id(), {}, d);
    pool_[active_.back()].to = to;
    return r;
}

TweenRef Tweens::LocalJump(Object& o, const Vec3& to, float power, int jumps, float d,
                           bool snapping) {
    TweenRef r = Add(Kind::LocalJump, o.id(), {}, d);
    Tween& t = pool_[active_.back()];
    t.to = to;
    t.power = power;
    t.jumps = jumps < 1 ? 1 : jumps;
    t.snapping = snapping;
    return r;
}

TweenRef Tweens::Fade(SpriteRenderer& s, float alpha, float d) {
    TweenRef r = Add(Kind::Fade, s.object().id(), s.id(), d);
    pool_[active_.back()].to = {alpha, 0, 0};
    return r;
}

TweenRef Tweens::Color(Image& img, const zb::Color& to, float d) {
    TweenRef r = Add(Kind::Color, img.object().id(), img.id(), d);
    pool_[active_.back()].colorTo = to;
    return r;
}

TweenRef Tweens::Fill(Image& img, float amount, float d) {
    TweenRef r = Add(Kind::Fill, img.object().id(), img.id(), d);
    pool_[active_.back()].to = {amount, 0, 0};
    return r;
}

bool Tweens::TargetAlive(const Tween& t) const {
    if (!world_.Resolve(t.object)) return false;
    if ((t.kind == Kind::Fade || t.kind == Kind::Color || t.kind == Kind::Fill) &&
        !world_.Resolve(t.component))
        return false;
    if (t.hasLink && !world_.Resolve(t.link)) return false;
    return true;
}

namespace {

float ShortestDelta(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

} // namespace

void Tweens::ReadStart(Tween& t) {
    Object& o = *world_.Resolve(t.object);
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
        if (t.mode == RotateMode::Fast) {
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
    case Kind::Fade:
        t.from = {world_.Resolve<SpriteRenderer>(t.component)->color.a, 0, 0};
        break;
    case Kind::Color:
        t.colorFrom = world_.Resolve<Image>(t.component)->color;
        break;
    case Kind::Fill:
        t.from = {world_.Resolve<Image>(t.component)->fillAmount, 0, 0};
        break;
    }
}

void Tweens::Apply(Tween& t, float e) {
    Object& o = *world_.Resolve(t.object);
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
        if (t.snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        o.SetLocalPosition(p);
        break;
    }
    case Kind::Fade: {
        auto* s = world_.Resolve<SpriteRenderer>(t.component);
        s->color.a = done ? t.to.x : t.from.x + (t.to.x - t.from.x) * e;
        break;
    }
    case Kind::Color: {
        auto* img = world_.Resolve<Image>(t.component);
        img->color = done ? t.colorTo : zb::Color::Lerp(t.colorFrom, t.colorTo, e);
        break;
    }
    case Kind::Fill: {
        auto* img = world_.Resolve<Image>(t.component);
        img->fillAmount = done ? t.to.x : t.from.x + (t.to.x - t.from.x) * e;
        break;
    }
    }
}

void Tweens::Update(double dt) {
    // Tweens created during this pass (by callbacks) wait for the next frame.
    const size_t n = active_.size();
    size_t i = 0;
    for (; i < n; ++i) {
        uint32_t index = active_[i];
        Tween* t = &pool_[index];
        if (!t->alive) continue;
        if (!TargetAlive(*t)) {
            t->alive = false;
            continue;
        }
        t->elapsed += dt;
        if (t->elapsed + kTimeSlack < t->delay) continue;
        if (!t->started) {
            t->started = true;
            ReadStart(*t);
            if (t->onStart) {
                auto fn = std::move(t->onStart); // the callback may grow the pool
                fn();
                t = &pool_[index];
                if (!t->alive || !TargetAlive(*t)) {
                    t->alive = false;
                    continue;
                }
            }
        }
        // A microsecond of slack: frame steps summed in floating point land a
        // hair short of the duration, which must not cost a whole frame.
        double run = t->elapsed - t->delay + kTimeSlack;
        float progress = t->duration <= 0 ? 1.0f : static_cast<float>(run / t->duration);
        if (progress >= 1) {
            Apply(*t, 1.0f);
            auto done = std::move(t->onComplete);
            t->alive = false;
            if (done) done();
        } else {
            Apply(*t, ApplyEase(t->ease, progress));
        }
    }
    // Drop finished tweens; keep order (creation order is the write order).
    size_t keep = 0;
    for (size_t k = 0; k < active_.size(); ++k) {
        uint32_t index = active_[k];
        if (pool_[index].alive)
            active_[keep++] = index;
        else
            Free(index);
    }
    active_.resize(keep);
}

void Tweens::Purge() {
    for (uint32_t index : active_)
        if (pool_[index].alive && !TargetAlive(pool_[index])) pool_[index].alive = false;
    size_t keep = 0;
    for (uint32_t index : active_) {
        if (pool_[index].alive)
            active_[keep++] = index;
        else
            Free(index);
    }
    active_.resize(keep);
}

} // namespace zb
