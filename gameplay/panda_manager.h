#pragma once
// The treatment scene's controller: every reference to the scene's tools,
// buttons, hints and effects, the lists of what is still to be treated, the
// pointer and drag state, and the operations of every treatment phase. The
// phases never call each other; they chain through tween completions and
// timed calls, and each phase ends by bringing in what the next one starts
// with. This is the hand-over, the one place it is written down:
//
//   phase (its file)               ends when                brings in
//   growth (panda_setup)           the body has grown       the tool panel, brushing button live
//   toothpaste and brushing        the last dust is gone    the panel again, plier button live
//     (panda_brush)
//   pliers (panda_plier)           the last tooth is out    the tray, its teeth live
//   new teeth (collision_teeth)    the second tooth sits    the panel again, pin button live
//   pin and green dirt (panda_pin) the last dirt is gone    the scanner
//   scanner (panda_scanner), with  the last board closes    the open-mouth button and its hint
//     a tooth puzzle per crack
//     (panda_puzzle, drag_teeth,
//     collision_teeth)
//   germs in the mouth             the fourth germ tapped   the syringe
//     (panda_interior)
//   injection (panda_injection)    the last pimple treated  the closed mouth and Next
//   finished (panda_completion)
//
// Nothing can be done out of order: a tool or button is live only once the
// phase before has brought it in. The table of the treatment
// (panda_tools.h, rows in panda_drag.cpp) lists the same phases in the same
// order with the tool each is played with; panda_drag.cpp is also the drag
// engine that every tool shares.
//
// Scene object references are plain pointers: the scene owns the objects and
// they live exactly as long as this component.
#include "gameplay/panda_tools.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/modal.h"
#include "platform/tween/tweens.h"

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace zb {
class Object;
class ParticleSystem;
class Registry;
} // namespace zb

// One damaged tooth's extraction script (panda_plier.cpp).
struct PlierExtraction;

class PandaManager : public zb::Component {
public:
    using Object = zb::Object;

    // Fields in declaration order.
    std::vector<Object*> Animals;
    Object* openMouth = nullptr;
    Object* grid = nullptr;
    Object* brush = nullptr;
    Object* brushColl = nullptr;
    Object* paste = nullptr;
    Object* pasteColl = nullptr;
    Object* gridBrush = nullptr;
    Object* indicator = nullptr;
    Object* pasteCream = nullptr;
    Object* mouthColl = nullptr;
    Object* backBrush = nullptr;
    Object* frontBrush = nullptr;
    Object* plierGrid = nullptr;
    Object* plier = nullptr;
    Object* pilerTeeths = nullptr;
    Object* plierColl = nullptr;
    Object* Tray = nullptr;
    Object* trayColl = nullptr;
    Object* pinGrid = nullptr;
    Object* pin = nullptr;
    Object* pinColl = nullptr;
    Object* scanner = nullptr;
    Object* scannerColl = nullptr;
    Object* mouthInterior = nullptr;
    Object* openMouthBtn = nullptr;
    Object* indiMouth = nullptr;
    Object* injection = nullptr;
    Object* injecColl = nullptr;
    Object* InjecLiquid = nullptr;
    Object* arrowIndi = nullptr;
    Object* upperIndi = nullptr;
    Object* nextBtn = nullptr;
    Object* setBtn = nullptr;
    Object* endParticles = nullptr;
    Object* injecBottle = nullptr;
    std::vector<Object*> interiorGerms;

private:
    zb::Vec3 offset{};
    zb::Vec3 curScreenPoint{};

public:
    zb::ParticleSystem* brushParticles = nullptr;
    zb::ParticleSystem* injectParticles = nullptr;
    zb::ParticleSystem* bubbles = nullptr;
    zb::ParticleSystem* greenParticle = nullptr;
    int randomDust = 0;
    int plierCount = 0;
    int greenCount = 0;
    int interiorgermsCount = 0;
    int randomTeeth = 0;
    int randomPlace = 0;
    int randomGerms = 0;
    int randomCracks = 0;
    int randomPimples = 0;
    std::vector<Object*> damagedTeeths;
    std::vector<Object*> placingPoints;
    std::vector<Object*> greenDirt;
    std::vector<Object*> teethPuzzle;
    std::vector<Object*> cracks;
    std::vector<Object*> pimples;
    std::vector<Object*> dust;

private:
    zb::Vec3 location{};
    zb::Vec3 my_pos{};
    Object* DragObject = nullptr;

public:
    // Life cycle.
    void Start() override;
    void Update() override;

    // Timed calls and taps (bound in the scene; no callers in code).
    void DelaySound();
    void Brush();
    void Plier();
    void PinPressed();
    void TeethPuzzleScene();
    void MouthInteriorPressed();
    void MouthInteriorGerms(int index);
    void InjectionPressed();
    void DelayInjection();
    void OpenMouthClose();
    void NextBtnPressed();

    // Read-only views of the drag state, for tests and tools.
    Object* dragObject() const { return DragObject; }
    const zb::Vec3& restPosition() const { return my_pos; }
    const zb::Vec3& pointerLocation() const { return location; }

    // For a contact written outside this class: takes the held tool from the
    // hand; the drag ends and no release runs for it.
    void TakeOverTool() { DragObject = nullptr; }

    // Whether a press on the row's tool picks it up now: its collider is
    // live, nothing holds it out of reach, and its phase's work is not done.
    bool InReach(const PandaTool& row) const;
    // The row of a tool, or null.
    const PandaTool* RowOf(const Object* tool) const;
    // Where `tool` rests once it has come in (its row's rest).
    zb::Vec3 HomeOf(const Object& tool) const;
    // Brings the tool in to its home (1 s, default ease). It can be picked up
    // on the way: from then on it follows the finger (the move stops, with no
    // completion), and let go, it goes home.
    zb::TweenRef BringIn(Object& tool);
    // Starts the tool's exit to its row's `away` place (1 s, default ease):
    // from this frame on it cannot be picked up, and a child holding it lets
    // go. Returns the move, for what follows its end.
    zb::TweenRef SendAway(Object& tool);

    // The row of the tool in the hand, whose contact runs while it is held;
    // null when the hand is empty.
    const PandaTool* HeldRow();

    // The treatment's table (panda_tools.h), in pick-up and hand-over order.
    static const std::vector<PandaTool>& TreatmentTable();
    std::vector<PandaTool> tools = TreatmentTable();
    // The phase the treatment is in: the first row whose work is not done
    // (the last row once every row's is).
    const PandaTool* CurrentRow() const;
    const char* phase() const;
    void WriteState(nlohmann::json& state) const override;

    static void Register(zb::Registry& registry);

private:
    // The patient (Animals[selectedAnimal]) and its body (child 0).
    Object* Patient() const;
    Object* Body() const;

    // Contact tests run by the drag engine for the held tool.
    void ToothpasteContact();
    void BrushContact();
    void PlierContact();
    void PinContact();
    void ScannerContact();
    void InjectionContact();
    // Undoes what the brush shows while it scrubs.
    void BrushReleased();
    // Undoes every row's pick-up (hints, held animations, orders, idle
    // animations) after `released` has left the hand.
    void UndoPickUps(Object* released);

    // The fourth germ tapped brings the syringe in.
    static constexpr int kGermsBeforeInjection = 4;

    // ---- brushing and plier phases (panda_brush.cpp, panda_plier.cpp)
    void EndBrushing();
    void Extract(Object& tooth, const PlierExtraction& script);
    // The patient flinches: the body turns through `angles` and back to rest.
    void ShakeBody(const float (&angles)[5]);
    // Throws the tooth out of the mouth; returns the jump, whose end is the
    // end of the extraction.
    zb::TweenRef PullTooth(Object& tooth, const zb::Vec3& jumpTarget);
    void EndExtraction(Object& tooth);
    // Set while an extraction runs, from the hit to its end step: keeps a new
    // pick-up of the pliers from starting a second one.
    bool extracting_ = false;
    // Play is locked from the grip to the end of the pull.
    zb::ModalHold extraction_;
    // `damagedTeeths` as the scene listed them: each extraction script
    // names its tooth by its place there (the list shrinks as teeth go).
    std::vector<Object*> plierScriptTeeth_;

    // ---- pin, scanner, puzzle, interior, injection (their own files)
    void Scrape(Object& item);
    void EndPinPhase();
    void CrackFound(Object& crack);
    void InjectionPlungerBack();
    // Set from the scanner's hit until its snap ends: the scanner cannot be
    // picked up then (a new pick-up would show its hint over the board and
    // could find a second crack).
    bool snapping_ = false;
    // Play is locked while the pin scrapes an item.
    zb::ModalHold scrape_;

    // The moves of tools on their way in, stopped when a tool is picked up:
    // left running they would pull it from the finger, and undo a contact
    // that puts it on its target.
    std::map<const Object*, zb::TweenRef> arriving_;
    // Index in `tools` of the row picked up last.
    int heldRow_ = -1;
};

inline zb::Object* PandaObjectRef::operator()(const PandaManager& m) const {
    return field_ ? m.*field_ : find_ ? find_(m) : nullptr;
}

inline const PandaListRef::List& PandaListRef::operator()(const PandaManager& m) const {
    static const List kNone;
    const List* list = field_ ? &(m.*field_) : find_ ? find_(m) : nullptr;
    return list ? *list : kNone;
}

inline void PandaAction::operator()(PandaManager& m) const {
    if (method_)
        (m.*method_)();
    else if (function_)
        function_(m);
}
