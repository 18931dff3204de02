#pragma once
// The small steps the treatment phases repeat on scene objects: switching a
// collider, sprite or animator on and off, showing and hiding, sorting
// orders, the panel buttons, sounds by name and the play milestones. An object that lacks the
// component (or a missing object) is skipped, so a step never fails half-way through a sequence.
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics2d/collider.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tweens.h"
#include "services/analytics_service.h"
#include "services/audio_manager.h"

#include <string>

namespace steps {

inline void SetCollider(zb::Object* o, bool on) {
    if (!o) return;
    if (auto* c = o->GetComponent<zb::Collider2D>()) c->SetEnabled(on);
}

inline void SetAnimator(zb::Object* o, bool on) {
    if (!o) return;
    if (auto* a = o->GetComponent<zb::Animator>()) a->SetEnabled(on);
}

inline void SetSprite(zb::Object* o, bool on) {
    if (!o) return;
    if (auto* s = o->GetComponent<zb::SpriteRenderer>()) s->SetEnabled(on);
}

inline void SetActive(zb::Object* o, bool on) {
    if (o) o->SetActive(on);
}

inline void SetSortingOrder(zb::Object* o, int order) {
    if (!o) return;
    if (auto* sr = o->GetComponent<zb::SpriteRenderer>()) sr->sortingOrder = order;
}

// A panel button that has been used: dimmed, still, and deaf to taps.
inline void UseUpButton(zb::World& world, zb::Object* button) {
    if (!button) return;
    if (auto* sr = button->GetComponent<zb::SpriteRenderer>()) world.tweens().Fade(*sr, 0.5f, 1);
    SetAnimator(button, false);
    SetCollider(button, false);
}

// A panel button whose phase comes next: it fades in, live and inviting.
inline void ReadyButton(zb::World& world, zb::Object* button) {
    if (!button) return;
    if (auto* sr = button->GetComponent<zb::SpriteRenderer>()) world.tweens().Fade(*sr, 1, 1);
    SetCollider(button, true);
    SetAnimator(button, true);
}

inline zb::Collider2D* ColliderOf(zb::Object* o) {
    return o ? o->GetComponent<zb::Collider2D>() : nullptr;
}

// True when both objects have colliders whose bounds touch (both live).
inline bool Touching(zb::Object* a, zb::Object* b) {
    zb::Collider2D* ca = ColliderOf(a);
    zb::Collider2D* cb = ColliderOf(b);
    return ca && cb && ca->Overlaps(*cb);
}

// The sound manager may be missing (a scene opened on its own in a test or a
// tool); the game goes on silently then.
inline void Play(zb::World& world, const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(world)) audio->Play(name);
}

inline void Stop(zb::World& world, const std::string& name) {
    if (AudioManager* audio = AudioManager::instance(world)) audio->Stop(name);
}

// Every treatment milestone is one GamePlay report; only the text differs.
inline void ReportPlay(zb::World& world, const std::string& text) {
    AnalyticsService::EventReport(world, analyticsScenes::GamePlay,
                                  analyticsGameEvents::GamePlayStartWithLevel, text);
}

} // namespace steps
