#pragma once
// The consent panel for personalised ads (Accept / Decline), asked at every
// start until answered, and a second privacy text panel it can open.
// Personalised ads are a grown-up's choice: Accept counts only once the
// parental gate is passed (Decline needs no check). The answer can be
// changed later, behind the gate, from either privacy panel.
#include "platform/core/component.h"

class ParentalGate;

namespace zb {
class Object;
class Registry;
class Text;
} // namespace zb

class ConcentAndPolicy : public zb::Component {
public:
    zb::Object* consentPanel = nullptr;
    zb::Object* privacyPanel = nullptr;
    ParentalGate* parentalGate = nullptr;
    // On the consent panel: the answer in force, shown when it is opened to
    // change it (empty at the first question).
    zb::Text* currentAnswer = nullptr;

    void Start() override;
    void Accept();
    void Decline();
    void ShowPrivacy();
    void PrivacyOkay();
    // Bound to the privacy panels: behind the gate, opens the consent
    // panel with the answer in force, to keep or change it.
    void ChangeConsent();
    // Opens the consent panel with the answer in force, to keep or change
    // it, for a caller that has passed the gate already (the parents' corner).
    void OpenToChange();

    static void Register(zb::Registry& registry);

private:
    void Answer(int consent);

    bool changing_ = false; // opened by ChangeConsent: the gate is passed
};
