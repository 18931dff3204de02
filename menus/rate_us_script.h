#pragma once
// The rate-us pop-up: after a number of counted scene starts it dims the
// screen, pauses the game, turns the listener volume down and asks for a
// rating. Rate opens the store page once a grown-up has passed the parental
// gate and then never asks again; Later asks again after
// `afterHowMuchIteration` counted starts.
#include "platform/core/component.h"
#include "platform/core/modal.h"

class ParentalGate;

namespace zb {
class Image;
class Object;
class Registry;
} // namespace zb

class RateUsScript : public zb::Component {
public:
    // Full-screen dimming overlay; swallows taps while it is a pointer target.
    zb::Image* blackTexture = nullptr;
    zb::Object* rateUsPopUp = nullptr;
    bool isCounterBased = false;
    int afterHowMuchIteration = 2;
    // The grown-up check in front of the store page.
    ParentalGate* parentalGate = nullptr;

    void Start() override;
    void ShowRateUsPopUp();
    void HideRateUs();
    void rateUsButton();
    void WillRateUsLaterButton();

    static void Register(zb::Registry& registry);

private:
    void Resume();
    void RateConfirmed();

    // Play is locked from the dimming on; the game is paused and silent once
    // the pop-up is up. The back key stays with the pop-up meanwhile.
    zb::ModalHold lock_;
    zb::ModalHold pause_;
};
