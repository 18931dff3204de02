#include "menus/rate_us_script.h"

#include "menus/setting_handler.h"
#include "menus/store_page.h"
#include "platform/audio/audio_system.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/image.h"
#include "platform/services/application.h"
#include "platform/services/prefs.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "services/audio_manager.h"

namespace {

constexpr float kFadeSeconds = 0.5f;

} // namespace

void RateUsScript::Start() {
    if (!isCounterBased) return;
    if (iterationCounter == 0)
        ShowRateUsPopUp();
    else
        --iterationCounter;
}

void RateUsScript::ShowRateUsPopUp() {
    if (world().prefs().GetInt("IsWeRated") != 0 || !world().app().internetReachable) return;
    if (!blackTexture) return;
    SettingHandler::isDrag = true;
    blackTexture->raycastTarget = true;
    world()
        .tweens()
        .Color(*blackTexture, {1, 1, 1, 0.5f}, kFadeSeconds)
        .SetLink(*this)
        .OnComplete([this] {
            if (rateUsPopUp) rateUsPopUp->SetActive(true);
            world().time().SetTimeScale(0);
            world().audio().SetListenerVolume(0);
        });
}

void RateUsScript::HideRateUs() {
    SettingHandler::isDrag = false;
    if (blackTexture) {
        blackTexture->raycastTarget = false;
        world().tweens().Color(*blackTexture, {1, 1, 1, 0}, kFadeSeconds).SetLink(*this);
    }
    if (rateUsPopUp) rateUsPopUp->SetActive(false);
}

void RateUsScript::Resume() {
    if (AudioManager::instance) AudioManager::instance->Play("Click");
    world().time().SetTimeScale(1);
    world().audio().SetListenerVolume(1);
}

void RateUsScript::rateUsButton() {
    Resume();
    world().prefs().SetInt("IsWeRated", 1);
    world().app().OpenURL(StorePageUrl(world()));
    HideRateUs();
}

void RateUsScript::WillRateUsLaterButton() {
    Resume();
    iterationCounter = afterHowMuchIteration;
    HideRateUs();
}

void RateUsScript::Register(zb::Registry& registry) {
    registry.Add<RateUsScript>("RateUsScript")
        .Field("blackTexture", &RateUsScript::blackTexture)
        .Field("rateUsPopUp", &RateUsScript::rateUsPopUp)
        .Field("isCounterBased", &RateUsScript::isCounterBased)
        .Field("afterHowMuchIteration", &RateUsScript::afterHowMuchIteration)
        .Method("ShowRateUsPopUp", &RateUsScript::ShowRateUsPopUp)
        .Method("HideRateUs", &RateUsScript::HideRateUs)
        .Method("rateUsButton", &RateUsScript::rateUsButton)
        .Method("WillRateUsLaterButton", &RateUsScript::WillRateUsLaterButton);
}
