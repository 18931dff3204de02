#include "menus/parental_gate.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/text.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/services/log.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"
#include "platform/text/texts.h"
#include "platform/time/time.h"
#include "services/audio_manager.h"

namespace {

void Click(zb::World& world) {
    if (AudioManager* audio = AudioManager::instance(world)) audio->Play("Click");
}

constexpr const char* kRestText = zb::N_("Too many wrong answers.\nPlease wait a minute.");

} // namespace

void ParentalGate::Start() {
    // The scene's gate is the one ad clicks ask; a scene without one lets
    // no click out.
    if (zb::AdsSdk* sdk = world().ads()) {
        zb::World& w = world();
        sdk->SetClickGate([&w, self = id()](std::function<void()> proceed) {
            if (auto* gate = w.Resolve<ParentalGate>(self)) gate->Ask(std::move(proceed));
        });
    }
}

double ParentalGate::Now() {
    // Unscaled: the gate may be asked over a paused game.
    return world().time().unscaledTime();
}

ParentalGateTries& ParentalGate::Memory() {
    auto* kept = world().FindComponent<ParentalGateMemory>();
    return kept ? kept->tries : own_;
}

const ParentalGateTries& ParentalGate::Memory() const {
    return const_cast<ParentalGate*>(this)->Memory();
}

bool ParentalGate::isOpen() const {
    return panel && panel->activeSelf();
}

bool ParentalGate::resting() const {
    return Memory().restUntil >= 0;
}

void ParentalGate::Update() {
    ParentalGateTries& memory = Memory();
    if (memory.restUntil < 0 || Now() < memory.restUntil) return;
    memory.restUntil = -1;
    memory.wrongInARow = 0;
    world().log().Info("Parental gate rested");
    if (isOpen()) NewQuestion();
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
    onPass_ = std::move(onPass);
    if (!isOpen()) {
        // Time stands still under it too (a loading screen waits for the answer).
        hold_ = world().modal().Hold("parental gate", zb::Modal::kTime | zb::Modal::kBackKey);
        panel->SetActive(true);
    }
    if (resting())
        ShowRest();
    else
        NewQuestion();
}

void ParentalGate::NewQuestion() {
    // Factors from 3 and 4 up: the answer always has two digits, so a child
    // tapping at random passes about once in ninety tries. Never the product
    // asked just before, so that a remembered answer does not pass again.
    zb::Random& random = world().freshRandom();
    ParentalGateTries& memory = Memory();
    int a = 0, b = 0;
    do {
        a = random.Range(3, 10);
        b = random.Range(4, 10);
    } while (a * b == memory.lastA * memory.lastB);
    memory.lastA = a;
    memory.lastB = b;
    expected_ = std::to_string(a * b);
    typed_.clear();
    showingRest_ = false;
    const std::string text = std::to_string(a) + " \u00d7 " + std::to_string(b) + " = ?";
    if (question) question->text = text;
    if (answer) answer->text = "";
    if (keypad) keypad->SetActive(true);
    world().log().Info("Parental gate: " + text);
}

void ParentalGate::ShowRest() {
    expected_.clear();
    typed_.clear();
    showingRest_ = true;
    if (question) question->text = kRestText;
    if (answer) answer->text = "";
    if (keypad) keypad->SetActive(false);
    world().log().Info("Parental gate resting");
}

void ParentalGate::Digit(int digit) {
    if (!isOpen() || showingRest_ || expected_.empty() || digit < 0 || digit > 9) return;
    Click(world());
    typed_ += static_cast<char>('0' + digit);
    if (answer) answer->text = typed_;
    if (typed_.size() < expected_.size()) return;
    ParentalGateTries& memory = Memory();
    if (typed_ == expected_) {
        memory.wrongInARow = 0;
        std::function<void()> pass = std::move(onPass_);
        Shut();
        world().log().Info("Parental gate passed");
        if (pass) pass();
        return;
    }
    world().log().Info("Parental gate failed");
    if (++memory.wrongInARow < kWrongAnswersBeforeRest) {
        Shut();
        return;
    }
    // Worn down: it stays up, says so, and lets nothing through for a while.
    onPass_ = nullptr;
    memory.restUntil = Now() + kRestSeconds;
    ShowRest();
}

void ParentalGate::Close() {
    if (!isOpen()) return;
    Click(world());
    Shut();
    world().log().Info("Parental gate closed");
}

void ParentalGate::Shut() {
    // Dropped, not run: whoever waits on it learns that nothing passed.
    std::function<void()> dropped = std::move(onPass_);
    onPass_ = nullptr;
    typed_.clear();
    if (panel) panel->SetActive(false);
    hold_.End();
}

void ParentalGateMemory::Register(zb::Registry& registry) {
    registry.Add<ParentalGateMemory>("ParentalGateMemory");
}

void ParentalGate::Register(zb::Registry& registry) {
    registry.Add<ParentalGate>("ParentalGate")
        .Field("panel", &ParentalGate::panel)
        .Field("question", &ParentalGate::question)
        .Field("answer", &ParentalGate::answer)
        .Field("keypad", &ParentalGate::keypad)
        .Method("Digit", &ParentalGate::Digit)
        .Method("Close", &ParentalGate::Close);
}
