#pragma once
// The loading screen every scene change passes through: a bar that fills in
// two halves of 2 s, a due interstitial at half-way, the switch between the
// menu and the game music, and the load of the destination `sceneInd` (GameState).
#include "platform/core/component.h"

namespace zb {
class Image;
class Object;
class Registry;
} // namespace zb

class LoadingScene : public zb::Component {
public:
    zb::Image* fillBar = nullptr;
    zb::Object* loadingAd = nullptr; // shown when a full-screen ad is coming
    zb::Object* loading = nullptr;   // the ordinary visuals

    void Start() override;
    // First half of the bar; its end asks for a due interstitial.
    void FillBarFilling();
    // Second half of the bar; its end switches the music and loads sceneInd.
    void ComplateLoading();

    static void Register(zb::Registry& registry);

private:
    void HalfWay();
    void Full();
};
