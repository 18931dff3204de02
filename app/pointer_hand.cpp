/*
 * Turns queued gestures into pointer events, one frame at a time, and does the screen geometry
 * they need. Composite gestures such as Drag and UseTool only append simple steps to gestures_;
 * nothing moves until Run is called, which works on the step at next_ and hands its events to
 * `push`. The steps share pointer_, the finger's position: a slide or a steer goes on from where
 * the step before left it, and Release needs no place of its own. World positions go through the
 * main camera to become screen pixels.
 */
#include "app/pointer_hand.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics2d/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/snapshot.h"

#include <algorithm>
#include <cmath>

namespace app {

using zb::Vec2;
using zb::Vec3;

namespace look {

bool InView(zb::World& w, Vec2 p) {
    zb::Camera* cam = w.mainCamera();
    return cam && cam->Viewport().Contains(p.x, p.y);
}

Vec2 ScreenOf(zb::World& w, const Vec3& p) {
    return w.mainCamera()->WorldToScreenPoint(p);
}

Vec2 OnScreen(zb::World& w, Vec2 p) {
    zb::Camera* cam = w.mainCamera();
    if (!cam) return p;
    const zb::Rect v = cam->Viewport();
    return {std::clamp(p.x, v.x, v.x + v.w), std::clamp(p.y, v.y, v.y + v.h)};
}

Vec3 Centre(const zb::Collider2D& c) {
    zb::Bounds b = c.bounds();
    return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, b.min.z};
}

zb::Collider2D* LiveCollider(zb::Object* o) {
    if (!o || !o->activeInHierarchy()) return nullptr;
    auto* c = o->GetComponent<zb::Collider2D>();
    return c && c->live() ? c : nullptr;
}

Vec2 UiCentre(zb::World& w, zb::Object& o) {
    std::optional<zb::ScreenBox> r = zb::ScreenBoxOf(w, o);
    if (!r) return {-1, -1};
    return {(r->x0 + r->x1) / 2, (r->y0 + r->y1) / 2};
}

} // namespace look

void PointerHand::Pop() {
    // Played steps stay in the vector in front of next_ until the last one is done, then all go at
    // once, so nothing is shifted while others wait.
    if (++next_ == gestures_.size()) {
        gestures_.clear();
        next_ = 0;
    }
}

void PointerHand::Clear() {
    gestures_.clear();
    next_ = 0;
}

void PointerHand::Press(Vec2 at) {
    gestures_.push_back({Gesture::Kind::Down, at, 1, {}});
}

// `frames` must be at least 1, because Run divides by it.
void PointerHand::Slide(Vec2 to, int frames) {
    gestures_.push_back({Gesture::Kind::Move, to, frames, {}});
}

void PointerHand::Hold(int frames, std::function<bool()> until) {
    gestures_.push_back({Gesture::Kind::Hold, {}, frames, std::move(until)});
}

void PointerHand::Steer(zb::Collider2D* contact, zb::Object* target, int frames,
                        std::function<bool()> until) {
    Gesture steer{Gesture::Kind::Steer, {}, frames, std::move(until)};
    if (contact) steer.contact = contact->object().id();
    if (target) steer.target = target->id();
    gestures_.push_back(std::move(steer));
}

void PointerHand::Release() {
    gestures_.push_back({Gesture::Kind::Up, {}, 1, {}});
}

void PointerHand::Wait(int frames) {
    gestures_.push_back({Gesture::Kind::Wait, {}, frames, {}});
}

// Takes 16 frames: one down, two held, one up and twelve of rest before the next gesture.
void PointerHand::Tap(Vec2 p) {
    Press(p);
    Wait(2);
    Release();
    Wait(12);
}

void PointerHand::Drag(Vec2 from, Vec2 to, int hold, std::function<bool()> until) {
    Press(from);
    Slide(to, 24);
    Hold(hold, std::move(until));
    Release();
    Wait(10);
}

bool PointerHand::UseTool(zb::World& w, zb::Object* tool, zb::Object* contact, zb::Object* target,
                          int hold, std::function<bool()> until) {
    zb::Collider2D* tc = look::LiveCollider(tool);
    zb::Collider2D* cc = contact ? contact->GetComponent<zb::Collider2D>() : nullptr;
    // The contact needs a collider but not a live one, since it is only measured, never pressed.
    if (!tc || !cc || !look::LiveCollider(target)) return false;
    const Vec2 from = look::ScreenOf(w, look::Centre(*tc));
    if (!look::InView(w, from)) return false;
    Press(from);
    Steer(cc, target, hold, std::move(until));
    Release();
    Wait(10);
    return true;
}

void PointerHand::Run(zb::World& w, const Push& push) {
    if (idle()) return;
    // A step that ends here leaves the next one to the following call. Pop may clear the vector,
    // and `g` with it, so it comes last in each case.
    Gesture& g = gestures_[next_];
    using T = zb::InputEvent::Type;
    switch (g.kind) {
    case Gesture::Kind::Down:
        pointer_ = g.to;
        pressed_ = true;
        push({T::Down, g.to.x, g.to.y});
        Pop();
        break;
    case Gesture::Kind::Up:
        pressed_ = false;
        push({T::Up, pointer_.x, pointer_.y});
        Pop();
        break;
    case Gesture::Kind::Move: {
        // One straight step per frame towards the end of the path.
        const float k = 1.0f / static_cast<float>(g.frames);
        // Dividing the way left by the frames left gives equal steps: 240 pixels over 24 frames
        // moves 10, then 230 / 23 = 10, and the last step has k = 1. pointer_ keeps its fraction
        // and only the event is rounded, so rounding does not add up.
        pointer_ = {pointer_.x + (g.to.x - pointer_.x) * k, pointer_.y + (g.to.y - pointer_.y) * k};
        push({T::Move, std::round(pointer_.x), std::round(pointer_.y)});
        if (--g.frames <= 0) Pop();
        break;
    }
    case Gesture::Kind::Hold:
        if ((g.until && g.until()) || --g.frames <= 0) Pop();
        break;
    case Gesture::Kind::Steer: {
        zb::Object* target = w.Resolve(g.target);
        zb::Object* contactObject = w.Resolve(g.contact);
        zb::Collider2D* goal = target ? target->GetComponent<zb::Collider2D>() : nullptr;
        zb::Collider2D* contact =
            contactObject ? contactObject->GetComponent<zb::Collider2D>() : nullptr;
        // The count drops before any movement, so a steer of 10 frames moves at most 9 times. If
        // either collider is gone the step ends early, and the Release that UseTool queued lets go
        // in the next frame.
        if ((g.until && g.until()) || --g.frames <= 0 || !goal || !contact) {
            Pop();
            break;
        }
        const Vec2 at = look::ScreenOf(w, look::Centre(*contact));
        const Vec2 want = look::ScreenOf(w, look::Centre(*goal));
        // The finger moves by the gap between contact and goal, not to the goal itself, because it
        // holds the tool at another point. A gap of (300, 400) is 500 long and is cut to (24, 32).
        float dx = want.x - at.x, dy = want.y - at.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        const float kStep = 40; // pixels per frame: a quick but steady hand
        if (len > kStep) {
            dx *= kStep / len;
            dy *= kStep / len;
        }
        // Within half a pixel no event is sent, but the step goes on until `until` or the count
        // ends it.
        if (len > 0.5f) {
            // A tool that does not follow (taken from the hand) would lead
            // the finger off the glass; it stops at the edge of the game's
            // view (inside any bars), where a recording can replay it.
            pointer_ = look::OnScreen(w, {pointer_.x + dx, pointer_.y + dy});
            push({T::Move, std::round(pointer_.x), std::round(pointer_.y)});
        }
        break;
    }
    case Gesture::Kind::Wait:
        if (--g.frames <= 0) Pop();
        break;
    }
}

} // namespace app
