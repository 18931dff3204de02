// Pin and green dirt: the pin comes in from the tool panel, each dirt item it
// touches is scraped off with four wiggles (input locked), dropped and faded;
// the pin then goes back to the child's hand. The last item sends the pin
// away and brings the scanner in.
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "gameplay/treatment_layout.h"
#include "platform/core/modal.h"
#include "platform/core/world.h"
#include "platform/services/random.h"
#include "platform/tween/timeline.h"
#include "platform/tween/tweens.h"
#include "services/game_state.h"

#include <algorithm>

namespace {

constexpr float kWiggleAngle = 7;
constexpr float kWiggleSeconds = 0.8f;

} // namespace

void PandaManager::PinPressed() {
    if (GameState::Of(world()).isDrag()) return;
    steps::Play(world(), "Click");
    steps::UseUpButton(world(), pinGrid);
    if (grid) world().tweens().Move(*grid, layout::kPanelAway, 1);
    steps::Stop(world(), "Back Swipe");
    if (pin) BringIn(*pin);
}

void PandaManager::PinContact() {
    if (greenDirt.empty()) return;
    randomGerms = world().random().Range(0, static_cast<int>(greenDirt.size()));
    Object* item = greenDirt[randomGerms];
    if (!item || !steps::Touching(pinColl, item)) return;

    steps::SetSortingOrder(pin, layout::kPinRestingOrder);
    steps::SetAnimator(pin, false);
    DragObject = nullptr;
    scrape_ = world().modal().Hold("pin scrape");
    // At depth 1 the pin is out of reach of the pointer and of every target.
    const zb::Vec3 at = item->position();
    pin->SetPosition({at.x, at.y, 1});
    Scrape(*item);
}

// The scrape of `item`: four wiggles with "Germs" at the start of the last
// three (input locked), the dirt drops, then fades while the pin is given
// back; the last item ends the phase.
void PandaManager::Scrape(Object& item) {
    auto& tw = world().tweens();
    Object* it = &item;
    auto wiggle = [=, this, &tw](float angle, bool sound) {
        return zb::TimelineStep{[=, this, &tw] {
            if (sound) steps::Play(world(), "Germs");
            return tw.Rotate(*pin, {0, 0, angle}, kWiggleSeconds).SetLink(*this);
        }};
    };
    zb::RunTimeline({
        wiggle(kWiggleAngle, false),
        wiggle(-kWiggleAngle, true),
        wiggle(kWiggleAngle, true),
        wiggle(-kWiggleAngle, true),
        {[=, this, &tw] {
            scrape_.End();
            steps::SetCollider(it, false);
            const zb::Vec3 at = it->position();
            return tw.Move(*it, {at.x, at.y - 2, 0}, 1).SetLink(*this);
        }},
        {[=, this, &tw] {
            if (auto* sr = it->GetComponent<zb::SpriteRenderer>()) tw.Fade(*sr, 0, 0.8f);
            greenDirt.erase(std::remove(greenDirt.begin(), greenDirt.end(), it), greenDirt.end());
            pin->SetPosition(my_pos);
            steps::SetAnimator(pin, true);
            DragObject = pin;
            steps::SetActive(endParticles, false);
            if (greenDirt.empty()) EndPinPhase();
            return zb::TweenRef{};
        }},
    });
}

void PandaManager::EndPinPhase() {
    steps::SetActive(endParticles, true);
    steps::Play(world(), "Task Complete");
    DragObject = nullptr;
    SendAway(*pin).OnComplete([this] {
        if (scanner) BringIn(*scanner);
    });
}
