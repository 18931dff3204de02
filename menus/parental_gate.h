#pragma once
// The grown-up check in front of every way out of the game (the store page,
// the rate prompt, a click on an ad) and of personalised ads: a
// multiplication of two numbers with a keypad of big digit buttons. A
// reading adult passes it in seconds; a small child cannot, and cannot learn
// it either: the numbers differ between starts (seeded only in runs that
// must repeat), no question is the one before, and three wrong answers in a
// row make it rest for a minute, asking nothing and opening nothing.
// The setting "parentalGate": false turns it off for grown-up devices.
#include "platform/core/component.h"
#include "platform/core/modal.h"

#include <functional>
#include <string>

namespace zb {
class Object;
class Registry;
class Text;
} // namespace zb

// What the gate remembers of a child's tries: kept on an object that
// survives scene loads (the ad service's), so that a new scene's gate asks
// no question twice in a row and goes on resting. Each scene's gate finds it
// anew; without one, a gate remembers for its scene alone.
struct ParentalGateTries {
    int lastA = 0, lastB = 0;
    int wrongInARow = 0;
    double restUntil = -1; // unscaled time; negative: not resting
};

class ParentalGateMemory : public zb::Component {
public:
    ParentalGateTries tries;

    static void Register(zb::Registry& registry);
};

class ParentalGate : public zb::Component {
public:
    zb::Object* panel = nullptr;  // the pop-up, closed in the scene
    zb::Text* question = nullptr; // "7 × 8 = ?", or that the gate rests
    zb::Text* answer = nullptr;   // the digits typed so far
    zb::Object* keypad = nullptr; // hidden while the gate rests

    static constexpr int kWrongAnswersBeforeRest = 3;
    static constexpr double kRestSeconds = 60;

    // Clicks on ads ask this gate while it lives.
    void Start() override;
    // Ends a rest that is over while the gate is open.
    void Update() override;

    // Opens the gate; `onPass` runs once, after a right answer (at once
    // when the gate is turned off); it is dropped when the gate closes
    // otherwise. Asking while it is open asks anew.
    void Ask(std::function<void()> onPass);
    bool isOpen() const;
    bool resting() const;

    // Bound to the keypad and its close button.
    void Digit(int digit);
    void Close();

    static void Register(zb::Registry& registry);

private:
    void NewQuestion();
    void ShowRest();
    void Shut();
    double Now();
    ParentalGateTries& Memory();
    const ParentalGateTries& Memory() const;

    std::string expected_;
    std::string typed_;
    ParentalGateTries own_; // for a scene without the surviving memory
    bool showingRest_ = false;
    std::function<void()> onPass_;
    // While open, play is locked and the back key cannot open the exit
    // pop-up under the gate.
    zb::ModalHold hold_;
};
