#include "menus/parental_gate.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/text.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"
#include "services/audio_manager.h"

namespace {

void Click(zb::World& world) {
    if (AudioManager* audio = AudioManager::instance(world)) audio->Play("Click");
}

} // namespace

bool ParentalGate::isOpen() const {
    return panel && panel->activeSelf();
}

void ParentalGate::Ask(std::function<void()> onPass) {
    if (!world().settings().GetBool("parentalGate", true)) {
        if (onPass) onPass();
        return;
    }
    if (!panel) {
        world().log().Error("The parental gate has no panel: the link stays closed");
        return;
    }
    // Factors from 3 and 4 up: the answer always has two digits, so a child
    // tapping at random passes about once in ninety tries.
    const int a = world().random().Range(3, 10);
    const int b = world().random().Range(4, 10);
    expected_ = std::to_string(a * b);
    typed_.clear();
    onPass_ = std::move(onPass);
    const std::string text = std::to_string(a) + " \u00d7 " + std::to_string(b) + " = ?";
    if (question) question->text = text;
    if (answer) answer->text = "";
    world().log().Info("Parental gate: " + text);
    if (!isOpen()) {
        hold_ = world().modal().Hold("parental gate", zb::Modal::kBackKey);
        panel->SetActive(true);
    }
}

void ParentalGate::Digit(int digit) {
    if (!isOpen() || digit < 0 || digit > 9) return;
    Click(world());
    typed_ += static_cast<char>('0' + digit);
    if (answer) answer->text = typed_;
    if (typed_.size() < expected_.size()) return;
    const bool passed = typed_ == expected_;
    std::function<void()> pass = std::move(onPass_);
    Shut();
    world().log().Info(passed ? "Parental gate passed" : "Parental gate failed");
    if (passed && pass) pass();
}

void ParentalGate::Close() {
    if (!isOpen()) return;
    Click(world());
    Shut();
    world().log().Info("Parental gate closed");
}

void ParentalGate::Shut() {
    onPass_ = nullptr;
    typed_.clear();
    if (panel) panel->SetActive(false);
    hold_.End();
}

void ParentalGate::Register(zb::Registry& registry) {
    registry.Add<ParentalGate>("ParentalGate")
        .Field("panel", &ParentalGate::panel)
        .Field("question", &ParentalGate::question)
        .Field("answer", &ParentalGate::answer)
        .Method("Digit", &ParentalGate::Digit)
        .Method("Close", &ParentalGate::Close);
}
