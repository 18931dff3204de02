// The per-frame tool drag engine shared by every phase, and the treatment's
// table it runs on: pick-up in the table's order, following the pointer, the
// contact test of the held tool, and the release that sends a tool back to
// its resting place.
#include "gameplay/drag_teeth.h"
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "gameplay/treatment_layout.h"
#include "menus/setting_handler.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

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
         .away = layout::kPliersAway},
        {.phase = "new teeth",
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
         .away = layout::kPinAway},
        // While a board is open the scanner waits: the puzzle is the phase.
        {.phase = "tooth puzzle",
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
         .rest = layout::kScannerRest,
         .away = layout::kScannerAway},
        {.phase = "germs in the mouth",
         .done = [](const M& m) { return m.interiorgermsCount >= kGermsBeforeInjection; }},
        {.phase = "injection",
         .name = "Injection",
         .tool = &M::injection,
         .contact = &M::injecColl,
         .onContact = &M::InjectionContact,
         .targets = &M::pimples,
         .heldAnimations = &M::pimples,
         .rest = layout::kInjectionRest,
         .away = layout::kInjectionAway},
        {.phase = "finished"},
    };
    return table;
}

const char* PandaManager::phase() const {
    for (const PandaTool& row : tools)
        if (!row.Done(*this)) return row.phase;
    return tools.empty() ? "" : tools.back().phase;
}

void PandaManager::WriteState(nlohmann::json& state) const {
    state["phase"] = phase();
}

void PandaManager::Update() {
    if (SettingHandler::isDrag) return;
    const zb::Camera* cam = world().mainCamera();
    if (!cam) return;
    const zb::Input& in = world().input();
    location = Flat(cam->ScreenToWorldPoint(in.pointer()));

    if (in.pointerDown()) {
        // First match wins where tools overlap.
        for (const PandaTool& row : tools) {
            Object* tool = row.tool(*this);
            if (!tool || (row.outOfReach && this->*row.outOfReach)) continue;
            zb::Collider2D* c = steps::ColliderOf(tool);
            if (!c || !c->Contains(location)) continue;
            DragObject = tool;
            offset = tool->position() - cam->ScreenToWorldPoint(in.pointer());
            my_pos = tool->position();
            // Caught by its edge on its way in: let go, it goes to its resting
            // place rather than back where it hung off the screen.
            const zb::Vec2 at = cam->WorldToScreenPoint(my_pos);
            if (!cam->Viewport().Contains(at.x, at.y)) my_pos = row.rest;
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
            // The contact is chosen by the held object's name.
            for (const PandaTool& row : tools) {
                if (!row.name || DragObject->name() != row.name) continue;
                row.onContact(*this);
                break;
            }
        }
    }

    if (in.pointerUp() && DragObject) {
        steps::Play("Hold Releasing");
        Object* released = DragObject;
        released->SetPosition(my_pos);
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
        DragObject = nullptr;
    }
}

void PandaManager::BrushReleased() {
    steps::Stop("Tooth Brush Sound");
    steps::SetActive(frontBrush, true);
    steps::SetActive(backBrush, false);
    if (brushParticles) brushParticles->Stop();
}
