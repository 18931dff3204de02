// The per-frame tool drag engine shared by every phase: pick-up in a fixed
// order, following the pointer, the contact test of the held tool, and the
// release that sends a tool back to its resting place.
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "menus/setting_handler.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"

namespace {

// The pin is drawn above the teeth while held and back on them otherwise.
constexpr int kPinHeldOrder = 15;
constexpr int kPinRestingOrder = 12;

void SetSortingOrder(zb::Object* o, int order) {
    if (!o) return;
    if (auto* sr = o->GetComponent<zb::SpriteRenderer>()) sr->sortingOrder = order;
}

void SetAnimators(const std::vector<zb::Object*>& objects, bool on) {
    for (zb::Object* o : objects)
        steps::SetAnimator(o, on);
}

void SetChildAnimators(zb::Object* parent, bool on) {
    if (parent) SetAnimators(parent->children(), on);
}

zb::Vec3 Flat(zb::Vec3 p) {
    p.z = 0;
    return p;
}

} // namespace

void PandaManager::Update() {
    if (SettingHandler::isDrag) return;
    const zb::Camera* cam = world().mainCamera();
    if (!cam) return;
    const zb::Input& in = world().input();
    location = Flat(cam->ScreenToWorldPoint(in.pointer()));

    if (in.pointerDown()) {
        // First match wins where tools overlap.
        Object* const tools[] = {paste, brush, plier, pin, scanner, injection};
        for (Object* tool : tools) {
            // The pliers stay out of reach from the hit to the end of their
            // extraction, also while the input lock is not yet set.
            if (tool == plier && extracting_) continue;
            zb::Collider2D* c = steps::ColliderOf(tool);
            if (!c || !c->Contains(location)) continue;
            DragObject = tool;
            offset = tool->position() - cam->ScreenToWorldPoint(in.pointer());
            my_pos = tool->position();
            if (tool == pin) SetSortingOrder(pin, kPinHeldOrder);
            steps::SetAnimator(tool, false);
            if (tool == paste) steps::SetActive(indicator, true);
            if (tool == brush || tool == scanner) steps::SetActive(upperIndi, true);
            if (tool == plier) SetChildAnimators(pilerTeeths, true);
            if (tool == pin) SetAnimators(greenDirt, true);
            if (tool == injection) SetAnimators(pimples, true);
            break;
        }
    }

    if (in.pointerHeld()) {
        curScreenPoint = {in.pointer().x, in.pointer().y, 0};
        location = Flat(cam->ScreenToWorldPoint({curScreenPoint.x, curScreenPoint.y}) + offset);
        if (DragObject) {
            DragObject->SetPosition(location);
            const std::string& name = DragObject->name();
            if (name == "Toothpaste")
                ToothpasteContact();
            else if (name == "Brush")
                BrushContact();
            else if (name == "Plier")
                PlierContact();
            else if (name == "Pin")
                PinContact();
            else if (name == "scanar")
                ScannerContact();
            else if (name == "Injection")
                InjectionContact();
        }
    }

    if (in.pointerUp() && DragObject) {
        steps::Play("Hold Releasing");
        steps::Stop("Tooth Brush Sound");
        DragObject->SetPosition(my_pos);
        for (Object* tool : {paste, plier, pin, scanner, injection})
            steps::SetAnimator(tool, true);
        // The brush loses its animator for good when brushing ends.
        if (DragObject->name() == "Brush") steps::SetAnimator(DragObject, true);
        steps::SetActive(upperIndi, false);
        steps::SetActive(indicator, false);
        steps::SetActive(frontBrush, true);
        steps::SetActive(backBrush, false);
        if (brushParticles) brushParticles->Stop();
        SetChildAnimators(pilerTeeths, false);
        SetAnimators(greenDirt, false);
        SetAnimators(pimples, false);
        SetSortingOrder(pin, kPinRestingOrder);
        DragObject = nullptr;
    }
}
