#include "gameplay/touch_reaction.h"

#include "gameplay/idle_hint.h"
#include "gameplay/object_steps.h"
#include "platform/core/modal.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/pointer_router.h"
#include "platform/physics2d/collider.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/sdk/local_ads.h"
#include "platform/time/time.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace {

// How grey a sleeping button is drawn (its own colour times this).
constexpr float kAsleep = 0.55f;

} // namespace

void TouchReaction::Start() {
    if (auto* sprite = object().GetComponent<zb::SpriteRenderer>()) awakeColor_ = sprite->color;
    if (asleepUntilLive) Look(true);
}

bool TouchReaction::Blocked() {
    zb::World& w = world();
    // Play is held (a panel, a pop-up, the gate, a tool's scripted step:
    // any of the modal service's holds), the game's time stands still, or
    // an ad lies over the game: a tap does nothing.
    return w.modal().locked() || w.time().timeScale() == 0 || w.input().blocked() ||
           zb::AdOverlayOf(w).fullScreen;
}

bool TouchReaction::Contains(zb::Vec3 p) const {
    const zb::Object& o = object();
    if (size.x > 0 && size.y > 0) {
        // The local box, through the object's placement (no rotation of the
        // reacting things is expected; the scale is).
        const zb::Vec3 s = o.lossyScale();
        const zb::Vec3 c = o.position() + zb::Vec3{offset.x * s.x, offset.y * s.y, 0};
        return std::fabs(p.x - c.x) <= size.x * std::fabs(s.x) / 2 &&
               std::fabs(p.y - c.y) <= size.y * std::fabs(s.y) / 2;
    }
    if (auto* c = o.GetComponent<zb::Collider2D>()) {
        // Its box, live or not: a button that sleeps still has its place.
        const zb::Bounds b = c->bounds();
        return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
    }
    if (auto* sprite = o.GetComponent<zb::SpriteRenderer>()) {
        const zb::Vec3 s = o.lossyScale();
        return std::fabs(p.x - o.position().x) <= sprite->size.x * std::fabs(s.x) / 2 &&
               std::fabs(p.y - o.position().y) <= sprite->size.y * std::fabs(s.y) / 2;
    }
    return false;
}

void TouchReaction::Look(bool asleep) {
    auto* sprite = object().GetComponent<zb::SpriteRenderer>();
    if (!sprite) return;
    // Only the colour: the alpha stays what the game's fades make it.
    const float k = asleep ? kAsleep : 1;
    sprite->color = {awakeColor_.r * k, awakeColor_.g * k, awakeColor_.b * k, sprite->color.a};
}

void TouchReaction::Update() {
    if (notYet && !woke_) {
        auto* c = object().GetComponent<zb::Collider2D>();
        if (c && c->live()) {
            // Usable from now on: it is never "not yet" again.
            woke_ = true;
            if (asleepUntilLive) Look(false);
        }
    }
    zb::World& w = world();
    const zb::Input& in = w.input();
    if (!in.pointerDown() || (notYet && woke_) || Blocked()) return;
    zb::Camera* cam = w.mainCamera();
    if (!cam || !cam->Viewport().Contains(in.pointer().x, in.pointer().y)) return;
    zb::Vec3 p = cam->ScreenToWorldPoint(in.pointer());
    p.z = object().position().z;
    if (!Contains(p)) return;
    // Only a touch that nothing else takes.
    if (w.pointer().HitTest(in.pointer())) return;

    ++answers_;
    if (clip) clip->Play();
    if (!sound.empty()) steps::Play(w, sound);
    if (notYet)
        if (auto* hint = w.FindComponent<IdleHint>()) hint->ShowNextStepSoon();
}

void TouchReaction::WriteState(nlohmann::json& state) const {
    // Only once it has answered, so that a play without such taps keeps the
    // state it always had.
    if (answers_ > 0) state["touchAnswers"][object().Path()] = answers_;
}

void TouchReaction::Register(zb::Registry& registry) {
    registry.Add<TouchReaction>("TouchReaction")
        .Field("clip", &TouchReaction::clip)
        .Field("sound", &TouchReaction::sound)
        .Field("size", &TouchReaction::size)
        .Field("offset", &TouchReaction::offset)
        .Field("notYet", &TouchReaction::notYet)
        .Field("asleepUntilLive", &TouchReaction::asleepUntilLive);
}
