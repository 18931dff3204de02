#include "menus/rate_us_script.h"

#include "menus/parental_gate.h"
#include "menus/setting_handler.h"
#include "menus/store_page.h"
#include "platform/audio/audio_system.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/image.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/time/time.h"
#include "platform/tween/tweens.h"
#include "services/audio_manager.h"

namespace {

constexpr float kFadeSeconds = 0.5f;

void Click() {
    if (AudioManager::instance) AudioManager::instance->Play("Click");
}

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
    world().time().SetTimeScale(1);
    world().audio().SetListenerVolume(1);
}

// The pop-up stays up, paused, while the gate asks; a wrong answer leaves it
// there with nothing stored.
void RateUsScript::rateUsButton() {
    Click();
    if (!parentalGate) {
        world().log().Error("No parental gate for the rate-us pop-up: the store page stays closed");
        return;
    }
    zb::World& w = world();
    parentalGate->Ask([&w, self = id()] {
        if (auto* rate = w.Resolve<RateUsScript>(self)) rate->RateConfirmed();
    });
}

// Rated only once the page has really opened (the opener may tell frames
// later, after this scene has gone); otherwise the counter stays at 0 and
// the next counted start asks again.
void RateUsScript::RateConfirmed() {
    Resume();
    zb::World& w = world();
    w.app().OpenURL(StorePageUrl(w), [&w](bool opened) {
        if (opened) w.prefs().SetInt("IsWeRated", 1);
    });
    HideRateUs();
}

void RateUsScript::WillRateUsLaterButton() {
    Click();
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
        .Field("parentalGate", &RateUsScript::parentalGate)
        .Method("ShowRateUsPopUp", &RateUsScript::ShowRateUsPopUp)
        .Method("HideRateUs", &RateUsScript::HideRateUs)
        .Method("rateUsButton", &RateUsScript::rateUsButton)
        .Method("WillRateUsLaterButton", &RateUsScript::WillRateUsLaterButton);
}
