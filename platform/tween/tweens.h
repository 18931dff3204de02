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
// no tween ends or calls back (known ahead from the earliest such time)
// writes each array in one plain loop; any other frame walks every tween in
// creation order, so that callbacks and the values they see come in exactly
// the order the tweens were made. Starts without an OnStart callback need no
// such walk. A tween made from the completion callback of one of its own
// family (a pulse, a blink, a timeline step) takes the entry and the cold slot
// of the tween that just ended, so a restart neither grows nor compacts the
// arrays; the rare frame that leaves an array out of creation order sorts it.
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/tween/callback.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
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
    // The same for a callable, made in place in the tween (the restart of a
    // pulse or a blink runs this once a cycle).
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, TweenCallback> &&
                                       std::is_invocable_r_v<void, D&>>>
    TweenRef& OnComplete(F&& fn);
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
        kStartCall = 32,  // an OnStart callback waits for the start
    };
    // The hot entries, one array per family, in creation order.
    struct TransformTween {
        Object* target;
        double elapsed;
        double duration; // as given (a float), kept wide for the step's division
        Vec3 from, to;
        double delay; // as given (a float)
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
        double duration;
        float from, to;
        double delay; // as given (a float)
        uint64_t sequence;
        uint32_t slot;
        uint8_t flags;
    };
    struct ColorTween {
        zb::Color* target;
        double elapsed;
        double duration;
        zb::Color from, to;
        double delay; // as given (a float)
        uint64_t sequence;
        uint32_t slot;
        uint8_t flags;
    };
    static constexpr uint8_t Bit(Family family) {
        return static_cast<uint8_t>(1u << static_cast<int>(family));
    }
    template <class Entry> static constexpr Family FamilyOf() {
        if constexpr (std::is_same_v<Entry, TransformTween>)
            return Family::Transform;
        else if constexpr (std::is_same_v<Entry, FloatTween>)
            return Family::Float;
        else
            return Family::Color;
    }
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

    uint32_t NewSlot(Family family, uint32_t position);
    float Length(float duration, Family family);
    void PlanEnd(float duration);
    template <class Entry>
    [[gnu::noinline]] Entry& Append(std::vector<Entry>& entries, Family family, Object& object,
                                    Component* component, float duration);
    template <class Entry>
    [[gnu::always_inline]] Entry& NewEntry(std::vector<Entry>& entries, Family family,
                                           Object& object, Component* component, float duration);
    template <class Entry> TweenRef Made(const Entry& t, bool gone);
    [[gnu::noinline]] void CancelNew(Slot& s);
    TweenRef AddTransform(Kind kind, Object& target, const Vec3& to, float duration,
                          uint8_t flags = 0, float power = 0, int jumps = 1);
    [[gnu::always_inline]] TweenRef AddFloat(float* target, Component& component, float to,
                                             float duration);
    Slot* Get(uint32_t index, uint32_t generation) {
        if (index >= slotCount_) return nullptr;
        Slot& s = slots_[index];
        return s.alive && s.generation == generation ? &s : nullptr;
    }
    uint8_t& FlagsOf(const Slot& s);
    double& DelayOf(const Slot& s);
    // The tween stops being stepped and lets go of its owners.
    void Stop(Slot& s);
    void Release(Slot& s);
    // The spare no restart took lets go of the ended tween's owners.
    void ReleaseSpare() {
        if (!spare_.held) return;
        spare_.held = false;
        Release(slots_[spare_.slot]);
    }
    void Link(Slot& s, const Component& owner);
    void Compact();
    template <class Entry> void CompactFamily(std::vector<Entry>& entries);
    template <class Entry> void RestoreOrder(std::vector<Entry>& entries);
    // The next step walks every tween in order.
    void WalkNext() { nextEvent_ = std::min(nextEvent_, clock_ - kEventMargin); }
    void StepQuiet(double dt);
    void StepInOrder(double dt);
    template <class Entry>
    [[gnu::always_inline]] void StepOne(std::vector<Entry>& entries, size_t index, double dt);
    template <class Entry>
    [[gnu::noinline]] void StepOneOf(std::vector<Entry>& entries, size_t index, double dt);
    template <class Entry>
    [[gnu::noinline]] void StepUpTo(std::vector<Entry>& entries, size_t& index, size_t end,
                                    double dt);
    template <class Entry>
    [[gnu::always_inline]] void End(std::vector<Entry>& entries, size_t index);
    template <class Entry> void StepQuietFamily(std::vector<Entry>& entries, double dt);
    static void ReadStart(TransformTween& t);
    static void ReadStart(FloatTween& t);
    static void ReadStart(ColorTween& t);
    static void Write(TransformTween& t, float eased);
    static void Write(FloatTween& t, float eased);
    static void Write(ColorTween& t, float eased);
    void NotPlain(Family family) { plain_ = static_cast<uint8_t>(plain_ & ~Bit(family)); }
    void NotStarted(Family family) { started_ = static_cast<uint8_t>(started_ & ~Bit(family)); }
    template <class Entry> void PlanEvent(const Entry& t);
    template <class Entry> void Stays(const Entry& t);

    std::vector<TransformTween> transforms_;
    std::vector<FloatTween> floats_;
    std::vector<ColorTween> colors_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint32_t slotCount_ = 0; // slots_.size(), at hand for handles
    bool walking_ = false;   // a walk in order runs: entries stay where they are
    uint64_t nextSequence_ = 0;
    size_t stale_ = 0; // entries that stopped and wait in the arrays
    // While a completion callback runs: the entry and slot of the tween that
    // ended, which the first tween of its family made by the callback takes
    // over; `held` while they wait for it (and hold the ended one's owners).
    struct Spare {
        Family family;
        uint32_t position, slot;
        bool held;
    };
    Spare spare_{Family::Transform, 0, 0, false};
    // By family, in the current walk: entries taken over, tweens appended,
    // and whether an entry now stands after one with a later creation.
    uint8_t reusedInWalk_ = 0, appendedInWalk_ = 0, unsorted_ = 0;
    // By family: every tween in it out-quadratic, longer than 0 and without
    // delay (as a quiet step found them; an option that breaks it clears it).
    uint8_t plain_ = 0;
    uint8_t started_ = 0; // by family: every tween in it started
    // How much earlier than computed a start or end is assumed, in seconds: far
    // more than the rounding by which one tween's summed time can differ from
    // the summed clock between two frames that walk every tween.
    static constexpr double kEventMargin = 1e-4;
    // Game time summed as each tween sums it, and the earliest time at which
    // some tween may end or call back at its start (with the margin).
    double clock_ = 0;
    double nextEvent_ = -std::numeric_limits<double>::infinity();
    int quietFrames_ = 0;
};

float ApplyEase(Ease ease, float t);

template <class F, class, class> TweenRef& TweenRef::OnComplete(F&& fn) {
    if (auto* s = tweens_ ? tweens_->Get(index_, generation_) : nullptr)
        s->onComplete.Emplace(std::forward<F>(fn));
    return *this;
}

} // namespace zb
