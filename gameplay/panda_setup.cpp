// Start-up of the treatment: the chosen patient is shown and grows, greets
// the child, and when fully grown gets its open mouth and the tool panel.
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "gameplay/treatment_layout.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/services/log.h"
#include "platform/tween/tweens.h"
#include "services/game_state.h"

#include <string>

namespace {

// 85:48, forced whatever the window's shape.
constexpr float kAspect = 1.7708334f;
constexpr float kGrowSeconds = 3;
constexpr double kGreetingDelay = 1.8;

} // namespace

void PandaManager::Start() {
    plierScriptTeeth_ = damagedTeeths;
    // A stale or bad index would leave an empty, stuck treatment: say so and
    // treat the first patient instead.
    const int chosen = GameState::Of(world()).selectedAnimal;
    const int count = static_cast<int>(Animals.size());
    if (count > 0 && (chosen < 0 || chosen >= count)) {
        world().log().Error("No patient " + std::to_string(chosen) + ": the patients are 0 to " +
                            std::to_string(count - 1) + "; treating patient 0");
        GameState::Of(world()).selectedAnimal = 0;
    }
    Object* patient = Patient();
    const std::string text = "Game Play Started " + (patient ? patient->name() : std::string());
    steps::ReportPlay(world(), text);
    world().log().Info(text);

    if (zb::Camera* cam = world().mainCamera()) cam->aspect = kAspect;
    Invoke("DelaySound", kGreetingDelay);

    if (!patient) return;
    patient->SetActive(true);
    Object* body = Body();
    if (!body) return;
    world().tweens().Scale(*body, 1, kGrowSeconds).SetLink(*this).OnComplete([this] {
        Object* grown = Body();
        // The chair stays behind when the body is shaken by the pliers.
        if (Object* chair = grown->GetChild(0)) chair->SetParent(Patient(), true);
        if (openMouth) {
            openMouth->SetParent(grown, true);
            openMouth->SetActive(true);
        }
        if (grid) world().tweens().Move(*grid, layout::kPanelIn, 1).SetLink(*this);
        if (greenParticle) greenParticle->Play();
    });
}

void PandaManager::DelaySound() {
    steps::Play(world(), "Animal Grown");
}

zb::Object* PandaManager::Patient() const {
    // An index from a stale selection must not read past the list.
    const int i = GameState::Of(world()).selectedAnimal;
    return i >= 0 && i < static_cast<int>(Animals.size()) ? Animals[i] : nullptr;
}

zb::Object* PandaManager::Body() const {
    Object* patient = Patient();
    return patient ? patient->GetChild(0) : nullptr;
}
