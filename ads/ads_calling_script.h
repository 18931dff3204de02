#pragma once
// The ads test panel: buttons that call the ad service, and two counters of
// rewarded-ad outcomes.
#include "platform/core/component.h"

class MobAdsNetwork;
namespace zb {
class Registry;
class Text;
} // namespace zb

class AdsCallingScript : public zb::Component {
public:
    int success = 0;
    int fails = 0;
    zb::Text* successCount = nullptr;
    zb::Text* failCOunt = nullptr;

    void InitializeAds();
    void ShowIntersitial();
    void ShowBanner();
    void HideBanner();
    void ShowRewardedAd();
    void RewardSuccessfull();
    void RewardFailed();

    static void Register(zb::Registry& registry);

private:
    MobAdsNetwork* Service();
};
