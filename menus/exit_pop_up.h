#pragma once
// The exit pop-up: the back key opens it (while `stopEscacpe` allows and no
// hold has taken the back key), Yes quits the app, No closes it.
#include "platform/core/component.h"

#include <vector>

namespace zb {
class Object;
class Registry;
} // namespace zb

class ExitPopUp : public zb::Component {
public:
    zb::Object* ExitPopBg = nullptr;
    zb::Object* blackTexture = nullptr;
    // Scene buttons hidden while the pop-up is open.
    std::vector<zb::Object*> arrayOfButtonsToHide;

    void Start() override;
    void Update() override;
    void YesButton();
    void NoButton();

    static void Register(zb::Registry& registry);

private:
    void SetOpen(bool open);
    int closedInFrame_ = -1;
};
