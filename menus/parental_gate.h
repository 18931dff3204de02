#pragma once
// The grown-up check in front of every way out of the game (the store page,
// the rate prompt): a multiplication of two numbers with a keypad of big
// digit buttons. A reading adult passes it in seconds; a small child cannot.
// Every question is new, from the world's random numbers (so a headless run
// with a given seed asks the same ones). A wrong answer closes it quietly.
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

class ParentalGate : public zb::Component {
public:
    zb::Object* panel = nullptr;  // the pop-up, closed in the scene
    zb::Text* question = nullptr; // "7 × 8 = ?"
    zb::Text* answer = nullptr;   // the digits typed so far

    // Opens the gate; `onPass` runs once, after a right answer (at once
    // when the gate is turned off). Asking while it is open asks anew.
    void Ask(std::function<void()> onPass);
    bool isOpen() const;

    // Bound to the keypad and its close button.
    void Digit(int digit);
    void Close();

    static void Register(zb::Registry& registry);

private:
    void Shut();

    std::string expected_;
    std::string typed_;
    std::function<void()> onPass_;
    // While open, play is locked and the back key cannot open the exit
    // pop-up under the gate.
    zb::ModalHold hold_;
};
