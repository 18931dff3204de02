// The inside of the mouth: germs tapped away one by one; the fourth brings
// the syringe in.
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "gameplay/treatment_layout.h"
#include "platform/core/world.h"
#include "platform/tween/tweens.h"
#include "services/game_state.h"

namespace {

constexpr float kWobbleAngle = 10;
constexpr float kWobbleSeconds = 0.1f;
constexpr int kWobbleTurns = 5;

// Turns the germ to +10, -10, +10, -10, +10 degrees, 0.1 s each.
void Wobble(zb::World& world, const zb::Component& owner, zb::Object& germ, int turn) {
    const float angle = turn % 2 == 0 ? kWobbleAngle : -kWobbleAngle;
    zb::TweenRef t = world.tweens().Rotate(germ, {0, 0, angle}, kWobbleSeconds).SetLink(owner);
    // Each turn starts from the completion of the one before, so the turns never overlap; turn 4
    // is the last (4 + 1 is not below 5) and leaves the germ tilted at +10, not back at 0.
    if (turn + 1 < kWobbleTurns)
        t.OnComplete([&world, &owner, &germ, turn] { Wobble(world, owner, germ, turn + 1); });
}

} // namespace

void PandaManager::MouthInteriorPressed() {
    if (GameState::Of(world()).isDrag()) return;
    steps::Play(world(), "Click");
    steps::SetActive(mouthInterior, true);
    Object* patient = Patient();
    steps::ReportPlay(world(),
                      "Mouth Interior Started " + (patient ? patient->name() : std::string()));
    steps::SetCollider(openMouthBtn, false);
    steps::SetActive(indiMouth, false);
}

void PandaManager::MouthInteriorGerms(int index) {
    if (GameState::Of(world()).isDrag()) return;
    // A bad index or an empty slot leaves before the count goes up, so it can't bring the syringe
    // in early.
    if (index < 0 || index >= static_cast<int>(interiorGerms.size()) || !interiorGerms[index])
        return;
    Object& germ = *interiorGerms[index];
    steps::Play(world(), "Click");
    ++interiorgermsCount;

    auto& tw = world().tweens();
    Wobble(world(), *this, germ, 0);
    const zb::Vec3 at = germ.position();
    // The fall, shrink and fade start together with the wobble; a germ at y 1.5 ends at -0.5.
    tw.Move(germ, {at.x, at.y - 2, 0}, 1).SetLink(*this);
    tw.Scale(germ, 0.5f, 1).SetLink(*this);
    if (auto* sr = germ.GetComponent<zb::SpriteRenderer>()) tw.Fade(*sr, 0, 1.5f).SetLink(*this);
    // With its collider off the germ takes no second tap, which would count it twice.
    steps::SetCollider(&germ, false);
    steps::SetAnimator(&germ, false);

    // Equality, not "at least": a fifth tap must not bring the syringe in again. The fourth germ
    // is still falling when it starts.
    if (interiorgermsCount == kGermsBeforeInjection && injection) BringIn(*injection);
}
