#pragma once
// The treatment's table: one row per phase in the order the phases hand over,
// each with the tool it is played with. The drag engine (panda_drag.cpp)
// picks tools up in the table's order, runs the picked row's contact and, at a
// release, undoes every row's pick-up; the autoplay bot and the progress
// reporter read the same rows, and the current phase is the first row whose
// work is not done (the patient's face reacts to the same rows: face.h). A
// phase played without a tool (the tray's teeth, the germs) has a row with
// no tool.
//
// The game's table is PandaManager::TreatmentTable(); a scene's controller
// starts with a copy in `tools`.
#include "platform/core/math.h"

#include <climits>
#include <optional>
#include <vector>

class PandaManager;
namespace zb {
class Object;
} // namespace zb

// A scene object a row reads: a field of the controller or, for a phase that
// keeps its objects in a component of its own, a function that finds it.
class PandaObjectRef {
public:
    using Field = zb::Object* PandaManager::*;
    using Find = zb::Object* (*)(const PandaManager&);
    constexpr PandaObjectRef() = default;
    constexpr PandaObjectRef(Field field) : field_(field) {}
    constexpr PandaObjectRef(Find find) : find_(find) {}
    explicit constexpr operator bool() const { return field_ || find_; }
    // Null when the row has none (or the scene left the field empty).
    zb::Object* operator()(const PandaManager& m) const;

private:
    Field field_ = nullptr;
    Find find_ = nullptr;
};

// A list of scene objects a row reads, the same way.
class PandaListRef {
public:
    using List = std::vector<zb::Object*>;
    using Field = List PandaManager::*;
    using Find = const List* (*)(const PandaManager&);
    constexpr PandaListRef() = default;
    constexpr PandaListRef(Field field) : field_(field) {}
    constexpr PandaListRef(Find find) : find_(find) {}
    explicit constexpr operator bool() const { return field_ || find_; }
    // Empty when the row has none.
    const List& operator()(const PandaManager& m) const;

private:
    Field field_ = nullptr;
    Find find_ = nullptr;
};

// Something a row does: an operation of the controller or a function.
class PandaAction {
public:
    using Method = void (PandaManager::*)();
    using Function = void (*)(PandaManager&);
    constexpr PandaAction() = default;
    constexpr PandaAction(Method method) : method_(method) {}
    constexpr PandaAction(Function function) : function_(function) {}
    explicit constexpr operator bool() const { return method_ || function_; }
    void operator()(PandaManager& m) const;

private:
    Method method_ = nullptr;
    Function function_ = nullptr;
};

struct PandaTool {
    // What the contact does with the tool: takes it from the hand (it moves
    // on by itself and comes back, or not), or works while the child holds it.
    enum class Use { TakesTheTool, WorksWhileHeld };
    // When the tool's idle animation runs again: at every release, or only
    // when this tool is let go (the brush waits, still, until it has paste).
    enum class IdleAgain { AtEveryRelease, AtItsOwnRelease };
    static constexpr int kKeepOrder = INT_MIN;

    // The phase, as the trace's state and the progress lines name it.
    const char* phase = "";
    // The tool object's name in the scene, for reports and tests; the drag
    // engine runs the contact of the row it picked up, whatever the name.
    const char* name = nullptr;
    PandaObjectRef tool{};
    // The tool's contact area, tested against the targets.
    PandaObjectRef contact{};
    // Run every frame the tool is held, after it followed the pointer.
    PandaAction onContact{};
    Use use = Use::TakesTheTool;
    // What the contact looks for: one object, or a list that shrinks as its
    // entries are done (one entry is drawn and tested per frame).
    PandaObjectRef target{};
    PandaListRef targets{};
    // Shown at pick-up; every release hides every row's hint.
    PandaObjectRef hint{};
    // Animators run while the tool is held (the targets' invitations);
    // every release stops every row's.
    PandaListRef heldAnimations{};
    // The tool's sprite order while held, and after every release.
    int heldOrder = kKeepOrder;
    int restingOrder = kKeepOrder;
    IdleAgain idleAgain = IdleAgain::AtEveryRelease;
    // Undoes, at every release, what the contact shows only while held.
    PandaAction onRelease{};
    // While this flag of the controller is set, the tool cannot be picked up.
    bool PandaManager::*outOfReach = nullptr;
    // Where the tool rests once it has come in: its home, where every
    // release and every phase sends it back, wherever it was picked up (a
    // tool grabbed while it slides in goes home, not back to the edge). A
    // row without one keeps the place of the pick-up. And where it leaves
    // to: from the moment its exit starts the tool is out of play.
    std::optional<zb::Vec3> rest{};
    zb::Vec3 away{};
    // What the idle hint demonstrates in this phase, in this order: a tap on
    // the first live one of `taps` (the button that starts the phase) or of
    // `tapList` (the things tapped in it); the tool dragged onto its first
    // live target; the first live loose piece of `pieces` into its slot.
    std::vector<PandaObjectRef> taps{};
    PandaListRef tapList{};
    PandaListRef pieces{};
    // Whether the phase's work is over; by default, once `targets` is empty
    // (a row with neither is never over: the treatment's last).
    bool (*done)(const PandaManager&) = nullptr;
    // While this holds the patient winces: its face only, nothing of the
    // game reads it. Asked of the phase's row while the phase lasts.
    bool (*winces)(const PandaManager&) = nullptr;

    bool Done(const PandaManager& m) const {
        if (done) return done(m);
        return targets ? targets(m).empty() : false;
    }
};
