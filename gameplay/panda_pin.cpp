// Pin and green dirt: the pin comes in from the tool panel, each dirt item it
// touches is scraped off with four wiggles (input locked), dropped and faded;
// the pin then goes back to the child's hand. The last item sends the pin
// away and brings the scanner in.
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "menus/setting_handler.h"
#include "platform/core/world.h"
#include "platform/services/random.h"
#include "platform/tween/tweens.h"

#include <algorithm>

namespace {

// The pin's sprite order while it lies on the teeth.
constexpr int kPinRestingOrder = 12;
constexpr float kWiggleAngle = 7;
constexpr float kWiggleSeconds = 0.8f;

void SetSortingOrder(zb::Object* o, int order) {
    if (!o) return;
    if (auto* sr = o->GetComponent<zb::SpriteRenderer>()) sr->sortingOrder = order;
}

} // namespace

void PandaManager::PinPressed() {
    if (SettingHandler::isDrag) return;
    steps::Play("Click");
    if (pinGrid) {
        if (auto* sr = pinGrid->GetComponent<zb::SpriteRenderer>())
            world().tweens().Fade(*sr, 0.5f, 1);
        steps::SetAnimator(pinGrid, false);
        steps::SetCollider(pinGrid, false);
    }
    if (grid) world().tweens().Move(*grid, {-16.48f, 0, 0}, 1);
    steps::Stop("Back Swipe");
    if (pin) world().tweens().Move(*pin, {6, -2.29f, 0}, 1);
}

void PandaManager::PinContact() {
    if (greenDirt.empty()) return;
    randomGerms = world().random().Range(0, static_cast<int>(greenDirt.size()));
    Object* item = greenDirt[randomGerms];
    if (!item || !steps::Touching(pinColl, item)) return;

    SetSortingOrder(pin, kPinRestingOrder);
    steps::SetAnimator(pin, false);
    DragObject = nullptr;
    SettingHandler::isDrag = true;
    // At depth 1 the pin is out of reach of the pointer and of every target.
    const zb::Vec3 at = item->position();
    pin->SetPosition({at.x, at.y, 1});
    world()
        .tweens()
        .Rotate(*pin, {0, 0, kWiggleAngle}, kWiggleSeconds)
        .SetLink(*this)
        .OnComplete([this, item] { ScrapeStep(*item, 1); });
}

// One step of the scrape on `item`; each step starts the next when its tween
// completes. Steps 1-3 wiggle the pin, 4 drops the dirt, 5 fades it and gives
// the pin back, and ends the phase when no dirt is left.
void PandaManager::ScrapeStep(Object& item, int step) {
    auto& tw = world().tweens();
    Object* it = &item;
    if (step <= 3) {
        steps::Play("Germs");
        const float angle = step % 2 == 1 ? -kWiggleAngle : kWiggleAngle;
        tw.Rotate(*pin, {0, 0, angle}, kWiggleSeconds).SetLink(*this).OnComplete([this, it, step] {
            ScrapeStep(*it, step + 1);
        });
        return;
    }
    if (step == 4) {
        SettingHandler::isDrag = false;
        steps::SetCollider(it, false);
        const zb::Vec3 at = it->position();
        tw.Move(*it, {at.x, at.y - 2, 0}, 1).SetLink(*this).OnComplete([this, it] {
            ScrapeStep(*it, 5);
        });
        return;
    }

    if (auto* sr = it->GetComponent<zb::SpriteRenderer>()) tw.Fade(*sr, 0, 0.8f);
    greenDirt.erase(std::remove(greenDirt.begin(), greenDirt.end(), it), greenDirt.end());
    pin->SetPosition(my_pos);
    steps::SetAnimator(pin, true);
    DragObject = pin;
    steps::SetActive(endParticles, false);
    if (greenDirt.empty()) EndPinPhase();
}

void PandaManager::EndPinPhase() {
    steps::SetActive(endParticles, true);
    steps::Play("Task Complete");
    DragObject = nullptr;
    steps::SetCollider(pin, false);
    world().tweens().Move(*pin, {15.31f, -2.64f, 0}, 1).SetLink(*this).OnComplete([this] {
        if (scanner) world().tweens().Move(*scanner, {6.52f, -2.59f, 0}, 1);
    });
}
