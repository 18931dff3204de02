#pragma once
// Value animation in scaled game time. A tween reads its start value when it
// starts (after its delay), writes the value each frame (step 7), and ends on
// exactly its target value before its completion callback runs. Several tweens
// may act on one object; the one created last writes last. A tween whose
// target (or linked owner) goes is dropped silently: removing or destroying
// the target cancels its tweens. Callbacks may start tweens, timed calls,
// removals and scene loads: tweens started from a callback first advance on
// the next frame.
//
// Storage: tweens are kept by what they write, in dense arrays in creation
// order (transforms, single floats such as alpha and fill, colours), each
// entry holding a pointer to what it writes, its start and end values, its
// elapsed time and duration. Handles, callbacks and owners live in a cold
// table that only creation, events and cancelling touch. A frame in which
// no tween starts or ends (known ahead from the earliest start or end time)
// writes each array in one plain loop; any other frame walks every tween in
// creation order, so that callbacks and the values they see come in exactly
// the order the tweens were made.
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/tween/callback.h"

#include <cstdint>
#include <limits>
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
    TweenRef& OnStart(TweenCallback fn);
    TweenRef& OnComplete(TweenCallback fn);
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
    // Tweens write through pointers to their targets; the world tells them
    // when a target goes (Cancel).
    explicit Tweens(World&) {}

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
    // Frees what ended or was cancelled (after a scene unload).
    void Purge();
    // Tweens held, including those that ended since the last step.
    size_t active() const { return transforms_.size() + floats_.size() + colors_.size(); }

    // Engine-internal: the world calls these when an object is destroyed or
    // a component removed, before its memory goes. Tweens that write it (or
    // are linked to it) are cancelled.
    void Cancel(const Object& target);
    void Cancel(const Component& target);

private:
    friend class TweenRef;
    enum class Kind : uint8_t { Move, LocalMove, Rotate, LocalRotate, Scale, LocalJump };
    enum class Family : uint8_t { Transform, Float, Color };
    enum Flags : uint8_t {
        kLive = 1,    // still stepped: not ended, killed or cancelled
        kStarted = 2, // its delay is over and its start value read
        kLinear = 4,  // else the default out-quadratic ease
        kSnapping = 8,
        kFastRotate = 16, // rotation the shortest way
    };
    // The hot entries, one array per family, in creation order.
    struct TransformTween {
        Object* target;
        double elapsed;
        Vec3 from, to;
        float duration, delay;
        float power;
        int jumps;
        uint64_t sequence;
        uint32_t slot;
        Kind kind;
        uint8_t flags;
    };
    struct FloatTween { // sprite alpha, image fill
        float* target;
        double elapsed;
        float from, to;
        float duration, delay;
        uint64_t sequence;
        uint32_t slot;
        uint8_t flags;
    };
    struct ColorTween {
        zb::Color* target;
        double elapsed;
        zb::Color from, to;
        float duration, delay;
        uint64_t sequence;
        uint32_t slot;
        uint8_t flags;
    };
    // The cold side: what a handle reaches, callbacks, and the owners whose
    // going cancels the tween (each counts the tweens it has).
    struct Slot {
        uint32_t generation = 0;
        bool alive = false;     // as its handle sees it
        bool cancelled = false; // its target went; freed at the next step
        Family family = Family::Transform;
        uint32_t position = 0; // index in its family's array
        Object* object = nullptr;
        Component* component = nullptr; // the target of a float or colour tween
        const Component* link = nullptr;
        TweenCallback onStart, onComplete;
    };

    uint32_t NewSlot(Family family, uint32_t position, Object& object, Component* component);
    TweenRef AddTransform(Kind kind, Object& target, const Vec3& to, float duration);
    TweenRef AddFloat(float* target, Component& component, float to, float duration);
    Slot* Get(uint32_t index, uint32_t generation);
    uint8_t& FlagsOf(const Slot& s);
    float& DelayOf(const Slot& s);
    // The tween stops being stepped and lets go of its owners.
    void Stop(Slot& s);
    void Link(Slot& s, const Component& owner);
    void Compact();
    template <class Entry> void CompactFamily(std::vector<Entry>& entries);
    void StepQuiet(double dt);
    void StepInOrder(double dt);
    template <class Entry> void StepOne(std::vector<Entry>& entries, size_t index, double dt);
    void ReadStart(TransformTween& t);
    static void Apply(TransformTween& t, float eased);
    void PlanNextEvent();

    std::vector<TransformTween> transforms_;
    std::vector<FloatTween> floats_;
    std::vector<ColorTween> colors_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint64_t nextSequence_ = 0;
    bool stale_ = false; // entries that stopped wait in the arrays
    // Game time summed as each tween sums it, and the earliest time at which
    // some tween may start or end (with a margin for rounding).
    double clock_ = 0;
    double nextEvent_ = -std::numeric_limits<double>::infinity();
    int quietFrames_ = 0;
};

float ApplyEase(Ease ease, float t);

} // namespace zb
