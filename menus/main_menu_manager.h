#pragma once
// The main menu: screen and input set-up for the whole run, the privacy
// policy on the very first start, the intro that brings the buttons to life,
// the ad start-up, and the Play, Rate (behind the parental gate), Privacy and
// policy OK buttons.
#include "platform/core/component.h"

class ParentalGate;

namespace zb {
class Object;
class Registry;
} // namespace zb

class MainMenuManager : public zb::Component {
public:
    zb::Object* play = nullptr;
    zb::Object* playPolicyPanel = nullptr;
    zb::Object* SettinBtn = nullptr;
    zb::Object* exitPanel = nullptr;
    zb::Object* title = nullptr;
    zb::Object* RateBTN = nullptr;
    zb::Object* policyPanel = nullptr;
    // The grown-up check the Rate button passes through.
    ParentalGate* parentalGate = nullptr;

    void Awake() override;
    void Start() override;

    void Playbtn();
    void RateUs();
    void PrivacyPanel();
    void PolicyOk();

    static void Register(zb::Registry& registry);

private:
    void IntroDone();
    void OpenStorePage();
};
