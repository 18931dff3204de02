#pragma once
// The consent panel for personalised ads (Accept / Decline), asked at every
// start until answered, and a second privacy text panel it can open.
#include "platform/core/component.h"

namespace zb {
class Object;
class Registry;
} // namespace zb

class ConcentAndPolicy : public zb::Component {
public:
    zb::Object* consentPanel = nullptr;
    zb::Object* privacyPanel = nullptr;

    void Start() override;
    void Accept();
    void Decline();
    void ShowPrivacy();
    void PrivacyOkay();

    static void Register(zb::Registry& registry);

private:
    void Answer(int consent);
};
