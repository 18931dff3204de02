#include "gameplay/drag_teeth.h"

#include "gameplay/collision_teeth.h"
#include "gameplay/object_steps.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider.h"
#include "platform/render/camera.h"
#include "platform/services/log.h"
#include "platform/tween/tweens.h"
#include "services/game_state.h"

#include <algorithm>
#include <cstdio>

namespace {

// Sorting orders are raised by this much while a piece is held, so that it is
// drawn (and hit) above everything it passes over.
constexpr int kHeldSortingRaise = 50;

// The pointer's world point at screen depth `depth`.
zb::Vec3 PointerWorld(zb::World& world, float depth) {
    zb::Vec3 p = world.mainCamera()->ScreenToWorldPoint(world.input().pointer());
    p.z = depth;
    return p;
}

} // namespace

int Notification::Subscribe(Handler h) {
    handlers_.emplace_back(next_, std::move(h));
    return next_++;
}

void Notification::Unsubscribe(int token) {
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [token](const auto& e) { return e.first == token; }),
                    handlers_.end());
}

void Notification::Raise() {
    // A handler may subscribe or unsubscribe while we call; work on a copy.
    const auto handlers = handlers_;
    for (const auto& [token, handler] : handlers)
        if (handler) handler();
}

void Drag_Teeth::Start() {
    childSortingInd.clear();
    Location = object().localPosition();
    if (auto* sr = object().GetComponent<zb::SpriteRenderer>()) mySortingOrdder = sr->sortingOrder;
    for (zb::Object* child : object().children())
        if (auto* sr = child->GetComponent<zb::SpriteRenderer>())
            childSortingInd.push_back(sr->sortingOrder);
}

void Drag_Teeth::Update() {
    if (!printPos) return;
    const zb::Vec3& p = object().localPosition();
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    world().log().Info(text);
}

void Drag_Teeth::OnPointerDown() {
    stop = false;
    if (GameState::Of(world()).isDrag()) return;

    homeGlide_.Kill();
    offset = object().position() - PointerWorld(world(), screenPoint.z);

    if (auto* sr = object().GetComponent<zb::SpriteRenderer>()) {
        sr->sortingOrder += kHeldSortingRaise;
        for (zb::Object* child : object().children())
            if (auto* csr = child->GetComponent<zb::SpriteRenderer>())
                csr->sortingOrder += kHeldSortingRaise;
    }

    auto showHint = [this] {
        steps::SetCollider(myMainObj, true);
        steps::SetSprite(myMainObj, true);
        steps::SetAnimator(myMainObj, true);
        steps::SetAnimator(&object(), false);
    };
    if (itemType == ItemType::teeth && myMainObj) showHint();
    if (itemType == ItemType::puzzleTeeth && myMainObj) {
        world().tweens().Scale(object(), 0.7f, 0.2f).SetEase(zb::Ease::Linear);
        showHint();
    }

    if (auto* clip = object().GetComponent<zb::ClipPlayer>()) clip->Stop();
    ActionDownEvent.Raise();

    // The home stays the place in the tray or on the board (Location, local
    // to it, from start): a tooth pressed while the tray slides in would
    // otherwise make the spot where the tray happened to be its home.
    positionSet = true;
}

void Drag_Teeth::OnPointerDrag() {
    if (stop || GameState::Of(world()).isDrag()) return;
    object().SetPosition(PointerWorld(world(), screenPoint.z) + offset);
    ActionMoveEvent.Raise();
}

void Drag_Teeth::OnPointerUp() {
    if (auto* sr = object().GetComponent<zb::SpriteRenderer>()) {
        sr->sortingOrder = mySortingOrdder;
        // childSortingInd holds one entry per child with a sprite, in child
        // order; children without one are skipped on both sides.
        size_t k = 0;
        for (zb::Object* child : object().children()) {
            auto* csr = child->GetComponent<zb::SpriteRenderer>();
            if (!csr) continue;
            if (k < childSortingInd.size()) csr->sortingOrder = childSortingInd[k];
            ++k;
        }
    }
    const bool held = !stop;
    stop = true;
    if (GameState::Of(world()).isDrag()) return;

    ActionUpEvent.Raise();

    auto* collider = object().GetComponent<zb::Collider2D>();
    // A quick finger moves and lets go in one frame: no drag comes for that
    // last move, and the slot is switched off below before the physics step
    // would see the piece over it. The piece goes where the finger left it,
    // and a slot under it takes it here, as that step would have.
    if (held) object().SetPosition(PointerWorld(world(), screenPoint.z) + offset);
    auto* slot = myMainObj ? myMainObj->GetComponent<Collision_Teeth>() : nullptr;
    auto* slotArea = myMainObj ? myMainObj->GetComponent<zb::Collider2D>() : nullptr;
    if (collider && slot && slotArea && collider->Overlaps(*slotArea)) {
        slot->OnTriggerEnter2D(*collider);
        return;
    }
    if (collider && collider->enabled()) {
        steps::Play(world(), "Hold Releasing");
        homeGlide_ = world().tweens().LocalMove(object(), Location, 0.5f);
    }

    auto hideHint = [this] {
        steps::SetCollider(myMainObj, false);
        steps::SetSprite(myMainObj, false);
        steps::SetAnimator(myMainObj, false);
        steps::SetAnimator(&object(), true);
    };
    if (itemType == ItemType::teeth && myMainObj) hideHint();
    if (itemType == ItemType::puzzleTeeth) {
        if (myMainObj) {
            world().tweens().Scale(object(), 0.4f, 0.2f).SetEase(zb::Ease::Linear);
            hideHint();
        }
    } else if (auto* clip = object().GetComponent<zb::ClipPlayer>()) {
        clip->Play();
    }
}
