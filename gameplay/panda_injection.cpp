// Injection: the syringe dragged onto a pimple sticks there; a tap on the
// plunger treats the pimple, and the syringe hops back into the child's hand
// for the next one. After the last pimple the syringe leaves, the mouth is
// hidden and the closing follows.
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "gameplay/treatment_layout.h"
#include "platform/core/world.h"
#include "platform/render/particle_system.h"
#include "platform/services/random.h"
#include "platform/tween/timeline.h"
#include "platform/tween/tweens.h"
#include "services/game_state.h"

namespace {

// How far the plunger is pulled out, in world units.
constexpr zb::Vec3 kPlungerPull{0.24f, 0.2f, 0};
// The syringe hops back beside its home, still at depth 1 (local to its
// parent, the scene's root).
constexpr zb::Vec3 kHopBeside{0.67f, 0.02f, 1};

bool InRange(const std::vector<zb::Object*>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

} // namespace

void PandaManager::InjectionContact() {
    if (pimples.empty()) return;
    randomPimples = world().random().Range(0, static_cast<int>(pimples.size()));
    Object* pimple = pimples[randomPimples];
    if (!pimple || !steps::Touching(injecColl, pimple)) return;

    steps::Play(world(), "Task Complete");
    DragObject = nullptr;
    steps::SetAnimator(pimple, false);
    steps::SetAnimator(injection, false);
    const zb::Vec3 at = pimple->position();
    injection->SetPosition({at.x, at.y, 1});
    steps::SetCollider(injection, false);
    steps::SetCollider(injection->GetChild(1), true);
    steps::SetActive(arrowIndi, true);
}

void PandaManager::InjectionPressed() {
    if (GameState::Of(world()).isDrag()) return;
    steps::Play(world(), "Click");
    steps::SetActive(injecBottle, true);
    auto& tw = world().tweens();
    Object* plunger = injection ? injection->GetChild(1) : nullptr;
    if (plunger) tw.Move(*plunger, plunger->position() + kPlungerPull, 1).SetLink(*this);
    if (InjecLiquid) tw.Scale(*InjecLiquid, 1, 1).SetLink(*this);
    if (InRange(pimples, randomPimples) && pimples[randomPimples])
        tw.Scale(*pimples[randomPimples], 0, 1).SetLink(*this);
    steps::SetActive(arrowIndi, false);
    steps::SetCollider(plunger, false);
    Invoke("DelayInjection", 2);
}

void PandaManager::DelayInjection() {
    steps::SetActive(endParticles, false);
    if (greenParticle) greenParticle->Stop();
    // The shrunken pimple stays in the scene at scale 0.
    if (InRange(pimples, randomPimples)) pimples.erase(pimples.begin() + randomPimples);
    if (!injection) return;
    auto& tw = world().tweens();
    // The syringe hops back, then its plunger returns while particles play.
    zb::RunTimeline({
        {[this, &tw] {
            zb::Vec3 to = HomeOf(*injection) + kHopBeside;
            to.z = kHopBeside.z;
            return tw.LocalJump(*injection, to, 4, 1, 1).SetLink(*this);
        }},
        {[this, &tw] {
            steps::SetCollider(injection, true);
            zb::TweenRef back;
            if (Object* plunger = injection->GetChild(1))
                back = tw.Move(*plunger, plunger->position() - kPlungerPull, 1.5f).SetLink(*this);
            if (InjecLiquid) tw.Scale(*InjecLiquid, 0, 1).SetLink(*this);
            if (injectParticles) injectParticles->Play();
            return back;
        }},
        {[this] {
            InjectionPlungerBack();
            return zb::TweenRef{};
        }},
    });
}

void PandaManager::InjectionPlungerBack() {
    // Back in the child's hand without a new pick-up.
    DragObject = injection;
    steps::SetAnimator(injection, true);
    if (injectParticles) injectParticles->Stop();
    if (!pimples.empty()) return;

    steps::SetActive(endParticles, true);
    steps::Play(world(), "Task Complete");
    DragObject = nullptr;
    if (trayColl && openMouth) trayColl->SetParent(openMouth, true);
    SendAway(*injection).OnComplete([this] {
        steps::SetActive(mouthInterior, false);
        Object* patient = Patient();
        steps::ReportPlay(world(), "Mouth Interior Completed " +
                                       (patient ? patient->name() : std::string()));
        steps::SetActive(openMouth, false);
        if (Object* body = Body()) steps::SetActive(body->GetChild(2), false);
        Invoke("OpenMouthClose", 0.2);
    });
}
