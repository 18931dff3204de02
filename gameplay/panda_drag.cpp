// The per-frame tool drag engine shared by every phase, and the treatment's
// table it runs on: pick-up in the table's order, following the pointer, the
// contact test of the held tool, and the release that sends a tool back to
// its resting place.
#include "gameplay/drag_teeth.h"
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "gameplay/treatment_layout.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tweens.h"
#include "services/game_state.h"

#include <nlohmann/json.hpp>

namespace {

void SetAnimators(const std::vector<zb::Object*>& objects, bool on) {
    for (zb::Object* o : objects)
        steps::SetAnimator(o, on);
}

zb::Vec3 Flat(zb::Vec3 p) {
    p.z = 0;
    return p;
}

bool Closed(zb::Object* tool) {
    zb::Collider2D* c = steps::ColliderOf(tool);
    return !c || !c->enabled();
}

} // namespace

const std::vector<PandaTool>& PandaManager::TreatmentTable() {
    using M = PandaManager;
    using Use = PandaTool::Use;
    static const std::vector<PandaTool> table = {
        {.phase = "growth",
         .done =
             [](const M& m) {
                 Object* body = m.Body();
                 return !body || body->localScale().x >= 1;
             }},
        {.phase = "toothpaste and brushing",
         .name = "Toothpaste",
         .tool = &M::paste,
         .contact = &M::pasteColl,
         .onContact = &M::ToothpasteContact,
         .target = &M::brushColl,
         .hint = &M::indicator,
         .rest = layout::kPasteRest,
         .away = layout::kPasteAway,
         .taps = {&M::gridBrush},
         // The tube is used once, then closed for good.
         .done = [](const M& m) { return Closed(m.paste); }},
        {.phase = "toothpaste and brushing",
         .name = "Brush",
         .tool = &M::brush,
         .contact = &M::brushColl,
         .onContact = &M::BrushContact,
         .use = Use::WorksWhileHeld,
         .targets = &M::dust,
         .hint = &M::upperIndi,
         .idleAgain = PandaTool::IdleAgain::AtItsOwnRelease,
         .onRelease = &M::BrushReleased,
         .rest = layout::kBrushRest,
         .away = layout::kBrushAway},
        {.phase = "pliers",
         .name = "Plier",
         .tool = &M::plier,
         .contact = &M::plierColl,
         .onContact = &M::PlierContact,
         .targets = &M::damagedTeeths,
         .heldAnimations = +[](const M& m) -> const std::vector<Object*>* {
             return m.pilerTeeths ? &m.pilerTeeths->children() : nullptr;
         },
         // From the hit to the end of the extraction, also while the input
         // lock is not yet set.
         .outOfReach = &M::extracting_,
         .rest = layout::kPliersRest,
         .away = layout::kPliersAway,
         .taps = {&M::plierGrid},
         // From the grip until the tooth flies out.
         .winces =
             [](const M& m) {
                 for (Object* tooth : m.damagedTeeths)
                     if (tooth && m.plier && tooth->parent() == m.plier) return true;
                 return false;
             }},
        {.phase = "new teeth",
         .pieces = +[](const M& m) -> const std::vector<Object*>* {
             return m.trayColl ? &m.trayColl->children() : nullptr;
         },
         .done =
             [](const M& m) {
                 if (!m.trayColl) return true;
                 for (Object* tooth : m.trayColl->children())
                     if (tooth->GetComponent<Drag_Teeth>()) return false;
                 return true;
             }},
        {.phase = "pin and green dirt",
         .name = "Pin",
         .tool = &M::pin,
         .contact = &M::pinColl,
         .onContact = &M::PinContact,
         .targets = &M::greenDirt,
         .heldAnimations = &M::greenDirt,
         .heldOrder = layout::kPinHeldOrder,
         .restingOrder = layout::kPinRestingOrder,
         .rest = layout::kPinRest,
         .away = layout::kPinAway,
         .taps = {&M::pinGrid}},
        // While a board is open the scanner waits: the puzzle is the phase.
        {.phase = "tooth puzzle",
         .pieces = +[](const M& m) -> const std::vector<Object*>* {
             for (Object* board : m.teethPuzzle)
                 if (board && board->activeSelf()) return &board->children();
             return nullptr;
         },
         .done =
             [](const M& m) {
                 for (Object* board : m.teethPuzzle)
                     if (board && board->activeSelf()) return false;
                 return true;
             }},
        {.phase = "scanner",
         .name = "scanar",
         .tool = &M::scanner,
         .contact = &M::scannerColl,
         .onContact = &M::ScannerContact,
         .targets = &M::cracks,
         .hint = &M::upperIndi,
         // During its snap onto a crack: the crack is found, the board opens.
         .outOfReach = &M::snapping_,
         .rest = layout::kScannerRest,
         .away = layout::kScannerAway},
        {.phase = "germs in the mouth",
         .taps = {&M::openMouthBtn},
         .tapList = &M::interiorGerms,
         .done = [](const M& m) { return m.interiorgermsCount >= kGermsBeforeInjection; }},
        {.phase = "injection",
         .name = "Injection",
         .tool = &M::injection,
         .contact = &M::injecColl,
         .onContact = &M::InjectionContact,
         .targets = &M::pimples,
         .heldAnimations = &M::pimples,
         .rest = layout::kInjectionRest,
         .away = layout::kInjectionAway,
         // The plunger, once the needle sits on a pimple.
         .taps = {+[](const M& m) { return m.injection ? m.injection->GetChild(1) : nullptr; }},
         // While the medicine goes in: the pimple shrinks until it is done.
         .winces =
             [](const M& m) {
                 for (Object* pimple : m.pimples)
                     if (pimple && pimple->localScale().x < 1) return true;
                 return false;
             }},
        {.phase = "finished", .taps = {&M::nextBtn}},
    };
    return table;
}

const PandaTool* PandaManager::CurrentRow() const {
    for (const PandaTool& row : tools)
        if (!row.Done(*this)) return &row;
    return tools.empty() ? nullptr : &tools.back();
}

const char* PandaManager::phase() const {
    const PandaTool* row = CurrentRow();
    return row ? row->phase : "";
}

void PandaManager::WriteState(nlohmann::json& state) const {
    state["phase"] = phase();
}

void PandaManager::Update() {
    if (GameState::Of(world()).isDrag()) return;
    const zb::Camera* cam = world().mainCamera();
    if (!cam) return;
    const zb::Input& in = world().input();
    location = Flat(cam->ScreenToWorldPoint(in.pointer()));

    if (in.pointerDown()) {
        // First match wins where tools overlap.
        for (size_t i = 0; i < tools.size(); ++i) {
            const PandaTool& row = tools[i];
            Object* tool = row.tool(*this);
            if (!InReach(row)) continue;
            if (!steps::ColliderOf(tool)->Contains(location)) continue;
            DragObject = tool;
            heldRow_ = static_cast<int>(i);
            if (auto it = arriving_.find(tool); it != arriving_.end()) {
                it->second.Kill();
                arriving_.erase(it);
            }
            offset = tool->position() - cam->ScreenToWorldPoint(in.pointer());
            my_pos = row.rest ? *row.rest : tool->position();
            if (row.heldOrder != PandaTool::kKeepOrder) steps::SetSortingOrder(tool, row.heldOrder);
            steps::SetAnimator(tool, false);
            if (row.hint) steps::SetActive(row.hint(*this), true);
            SetAnimators(row.heldAnimations(*this), true);
            break;
        }
    }

    if (in.pointerHeld()) {
        curScreenPoint = {in.pointer().x, in.pointer().y, 0};
        location = Flat(cam->ScreenToWorldPoint({curScreenPoint.x, curScreenPoint.y}) + offset);
        if (DragObject) {
            DragObject->SetPosition(location);
            if (const PandaTool* row = HeldRow()) row->onContact(*this);
        }
    }

    if (in.pointerUp() && DragObject) {
        steps::Play(world(), "Hold Releasing");
        Object* released = DragObject;
        released->SetPosition(my_pos);
        UndoPickUps(released);
        DragObject = nullptr;
    }
}

bool PandaManager::InReach(const PandaTool& row) const {
    Object* tool = row.tool(*this);
    zb::Collider2D* c = steps::ColliderOf(tool);
    if (!c || !c->live()) return false;
    if (row.outOfReach && this->*row.outOfReach) return false;
    // A tool whose work is done is on its way out (or gone): a press on it
    // as it leaves would keep it in play after its phase.
    return !row.Done(*this);
}

void PandaManager::UndoPickUps(Object* released) {
    // Every row's pick-up is undone, whichever tool was held.
    for (const PandaTool& row : tools) {
        Object* tool = row.tool(*this);
        row.onRelease(*this);
        if (row.idleAgain == PandaTool::IdleAgain::AtEveryRelease || tool == released)
            steps::SetAnimator(tool, true);
        if (row.hint) steps::SetActive(row.hint(*this), false);
        SetAnimators(row.heldAnimations(*this), false);
        if (row.restingOrder != PandaTool::kKeepOrder)
            steps::SetSortingOrder(tool, row.restingOrder);
    }
}

const PandaTool* PandaManager::HeldRow() {
    // The row picked up; a tool a phase handed back to the hand (the pin
    // after a scrape) is its own row's.
    const size_t picked = static_cast<size_t>(heldRow_);
    if (heldRow_ >= 0 && picked < tools.size() && tools[picked].tool(*this) == DragObject)
        return &tools[picked];
    const PandaTool* row = RowOf(DragObject);
    heldRow_ = row ? static_cast<int>(row - tools.data()) : -1;
    return row;
}

const PandaTool* PandaManager::RowOf(const Object* tool) const {
    if (!tool) return nullptr;
    for (const PandaTool& row : tools)
        if (row.tool && row.tool(*this) == tool) return &row;
    return nullptr;
}

zb::Vec3 PandaManager::HomeOf(const Object& tool) const {
    const PandaTool* row = RowOf(&tool);
    return row && row->rest ? *row->rest : tool.position();
}

zb::TweenRef PandaManager::BringIn(Object& tool) {
    zb::TweenRef move = world().tweens().Move(tool, HomeOf(tool), 1).SetLink(*this);
    arriving_[&tool] = move;
    return move;
}

zb::TweenRef PandaManager::SendAway(Object& tool) {
    // Out of play from the first frame of its exit: closed, and out of the
    // hand if the child still holds it (no release: it is not put back).
    steps::SetCollider(&tool, false);
    if (DragObject == &tool) {
        DragObject = nullptr;
        UndoPickUps(&tool);
    }
    const PandaTool* row = RowOf(&tool);
    const zb::Vec3 away = row ? row->away : tool.position();
    return world().tweens().Move(tool, away, 1).SetLink(*this);
}

void PandaManager::BrushReleased() {
    steps::Stop(world(), "Tooth Brush Sound");
    steps::SetActive(frontBrush, true);
    steps::SetActive(backBrush, false);
    if (brushParticles) brushParticles->Stop();
}
