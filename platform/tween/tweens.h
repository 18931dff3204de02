#pragma once
// Value animation in scaled game time. A tween reads its start value when it
// starts (after its delay), writes the value each frame (step 7), and ends on
// exactly its target value before its completion callback runs. Several tweens
// may act on one object; the one created last writes last. A tween whose
// target (or linked owner) is gone is dropped silently. Callbacks may start
// tweens, timed calls, removals and scene loads: tweens started from a
// callback first advance on the next frame.
#include "platform/core/handle.h"
#include "platform/core/math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zb {

class Component;
class Image;
class Object;
class SpriteRenderer;
class World;

enum class Ease {
    Linear,
    OutQuad, // the default ease
};

enum class RotateMode {
    Fast,          // the shortest way to the target angle
    FastBeyond360, // the literal difference: 0 -> 360 is one whole turn
};

class Tweens;

// Handle to a live tween, used to set its options right after creation.
// Setting options on a tween that is gone does nothing.
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(Tweens* tweens, uint32_t index, uint32_t generation)
        : tweens_(tweens), index_(index), generation_(generation) {}
    TweenRef& SetDelay(float seconds);
    TweenRef& SetEase(Ease ease);
    TweenRef& OnStart(std::function<void()> fn);
    TweenRef& OnComplete(std::function<void()> fn);
    // The tween is dropped when `owner` is removed or destroyed.
    TweenRef& SetLink(const Component& owner);
    bool alive() const;
    void Kill();

private:
    Tweens* tweens_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class Tweens {
public:
    explicit Tweens(World& world) : world_(world) {}

    TweenRef Move(Object& target, const Vec3& to, float duration);
    TweenRef LocalMove(Object& target, const Vec3& to, float duration);
    TweenRef Rotate(Object& target, const Vec3& to, float duration,
                    RotateMode mode = RotateMode::Fast);
    TweenRef LocalRotate(Object& target, const Vec3& to, float duration,
                         RotateMode mode = RotateMode::Fast);
    TweenRef Scale(Object& target, const Vec3& to, float duration);
    TweenRef Scale(Object& target, float uniform, float duration) {
        return Scale(target, Vec3{uniform, uniform, uniform}, duration);
    }
    // Moves to the local position `to` along `jumps` hops of height `power`.
    TweenRef LocalJump(Object& target, const Vec3& to, float power, int jumps, float duration,
                       bool snapping = false);
    TweenRef Fade(SpriteRenderer& target, float alpha, float duration);
    TweenRef Color(Image& target, const zb::Color& to, float duration);
    TweenRef Fill(Image& target, float amount, float duration);

    // Frame step 7.
    void Update(double dt);
    // Drops tweens whose target or link is gone (after a scene unload).
    void Purge();
    size_t active() const { return active_.size(); }

private:
    friend class TweenRef;
    enum class Kind { Move, LocalMove, Rotate, LocalRotate, Scale, LocalJump, Fade, Color, Fill };
    struct Tween {
        uint32_t generation = 0;
        bool alive = false;
        bool started = false;
        Kind kind = Kind::Move;
        RotateMode mode = RotateMode::Fast;
        Ease ease = Ease::OutQuad;
        ObjectId object;
        ComponentId component;
        bool hasLink = false;
        ComponentId link;
        Vec3 from, to;
        zb::Color colorFrom, colorTo;
        float power = 0;
        int jumps = 1;
        bool snapping = false;
        float duration = 0;
        float delay = 0;
        double elapsed = 0;
        std::function<void()> onStart, onComplete;
    };

    TweenRef Add(Kind kind, ObjectId object, ComponentId component, float duration);
    Tween* Get(uint32_t index, uint32_t generation);
    bool TargetAlive(const Tween& t) const;
    void ReadStart(Tween& t);
    void Apply(Tween& t, float eased);
    void Free(uint32_t index);

    World& world_;
    std::vector<Tween> pool_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;
};

float ApplyEase(Ease ease, float t);

} // namespace zb
