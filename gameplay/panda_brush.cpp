// Toothpaste and brushing: the brush and the tube come in, the tube squeezes
// a blob of paste onto the brush head, and the brush scrubs every dust item
// away. The end brings the tool panel back with the plier button ready.
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "gameplay/treatment_layout.h"
#include "platform/core/world.h"
#include "platform/render/particle_system.h"
#include "platform/services/random.h"
#include "platform/tween/tweens.h"
#include "services/game_state.h"

namespace {

// The squeeze: the tube's nozzle on the brush head, then pressed along it.
constexpr zb::Vec3 kPasteOnBrush{3.87f, -1.83f, 0};
constexpr zb::Vec3 kPasteSqueezed{3.45f, -1.65f, 0};
// Dirt taken off a dust item in each frame it is scrubbed.
constexpr float kScrub = 0.1f;

} // namespace

void PandaManager::Brush() {
    if (GameState::Of(world()).isDrag()) return;
    steps::Play(world(), "Click");
    steps::UseUpButton(world(), gridBrush);
    auto& tw = world().tweens();
    if (grid) tw.Move(*grid, layout::kPanelAway, 1).SetLink(*this);
    steps::Stop(world(), "Back Swipe");
    if (!brush) return;
    // The brush is closed until it has paste, so nothing stops this move.
    BringIn(*brush).OnComplete([this] {
        steps::Stop(world(), "Back Swipe");
        if (paste) BringIn(*paste);
    });
}

void PandaManager::ToothpasteContact() {
    if (!steps::Touching(pasteColl, brushColl)) return;
    steps::Play(world(), "Task Complete");
    steps::SetActive(indicator, false);
    steps::SetCollider(paste, false);
    DragObject = nullptr;
    auto& tw = world().tweens();
    tw.Move(*paste, kPasteOnBrush, 1).SetLink(*this).OnComplete([this] {
        auto& tw = world().tweens();
        if (pasteCream) tw.Scale(*pasteCream, 1, 2).SetLink(*this);
        steps::SetCollider(mouthColl, true);
        steps::SetActive(endParticles, false);
        steps::Stop(world(), "Back Swipe");
        tw.Move(*paste, kPasteSqueezed, 3).SetLink(*this).OnComplete([this] {
            SendAway(*paste);
            steps::SetActive(endParticles, true);
            steps::Play(world(), "Task Complete");
            // The brush, with its paste, is ready to be picked up.
            steps::SetCollider(brush, true);
            steps::SetAnimator(brush, true);
        });
    });
}

void PandaManager::BrushContact() {
    // With no dust left the brush only follows the pointer.
    if (dust.empty()) return;
    randomDust = world().random().Range(0, static_cast<int>(dust.size()));
    if (!steps::Touching(brushColl, mouthColl)) {
        // Outside the mouth the brush is as it is when let go.
        BrushReleased();
        return;
    }
    steps::Play(world(), "Tooth Brush Sound");
    if (bubbles) bubbles->Play();
    steps::SetActive(frontBrush, false);
    steps::SetActive(backBrush, true);

    Object* item = dust[randomDust];
    if (!item || !steps::Touching(brushColl, item)) return;
    if (brushParticles && !brushParticles->isPlaying()) brushParticles->Play();
    auto* sr = item->GetComponent<zb::SpriteRenderer>();
    if (!sr) return;
    sr->color = {1, 1, 1, sr->color.a - kScrub};
    if (sr->color.a > 0) return;
    // The item stays in the scene, invisible.
    steps::SetActive(pasteCream, false);
    dust.erase(dust.begin() + randomDust);
    steps::SetActive(endParticles, false);
    if (dust.empty()) EndBrushing();
}

void PandaManager::EndBrushing() {
    DragObject = nullptr;
    steps::Stop(world(), "Tooth Brush Sound");
    if (bubbles) bubbles->Stop();
    steps::SetActive(endParticles, true);
    steps::Play(world(), "Task Complete");
    steps::SetActive(upperIndi, false);
    brush->SetPosition(my_pos);
    steps::SetCollider(brush, false);
    steps::SetActive(frontBrush, true);
    steps::SetActive(backBrush, false);
    SendAway(*brush).OnComplete([this] {
        if (grid) world().tweens().Move(*grid, layout::kPanelIn, 1).SetLink(*this);
    });
    if (auto* animator = brush->GetComponent<zb::Animator>()) world().Destroy(*animator);
    steps::ReadyButton(world(), plierGrid);
}
