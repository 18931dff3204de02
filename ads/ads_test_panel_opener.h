#pragma once
// Opens the ads test panel for developers when the game starts with
// "adsTestPanel": true in the data folder's settings.json, or with
// `--ads panel=1`. The panel's close button closes it again.
#include "platform/core/component.h"

namespace zb {
class Object;
class Registry;
} // namespace zb

class AdsTestPanelOpener : public zb::Component {
public:
    zb::Object* panel = nullptr;

    void Start() override;
    void Open();
    void Close();

    static void Register(zb::Registry& registry);
};
