/*
 * Runs the rate-us pop-up from a counted start to one of its two answers. Start either uses up one
 * count or calls ShowRateUsPopUp, which takes the input hold, fades the overlay in and, once the
 * fade ends, activates the pop-up and takes the pause hold. Both answers call Resume and then
 * HideRateUs, so the two holds are released separately. The countdown lives in GameState and the
 * rated flag in prefs, outside the component.
 */
#include "menus/rate_us_script.h"

#include "menus/parental_gate.h"
#include "menus/store_page.h"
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
#include "services/game_state.h"

namespace {

constexpr float kFadeSeconds = 0.5f;

void Click(zb::World& world) {
    if (AudioManager* audio = AudioManager::instance(world)) audio->Play("Click");
}

} // namespace

void RateUsScript::Start() {
    if (!isCounterBased) return;
    // Counted starts left before the pop-up shows; per run, not stored.
    int& iterationCounter = GameState::Of(world()).iterationCounter;
    // After Later with the default of 2, the next two counted starts lower the counter to 1 and 0,
    // and the third shows the pop-up.
    if (iterationCounter == 0)
        ShowRateUsPopUp();
    else
        --iterationCounter;
}

void RateUsScript::ShowRateUsPopUp() {
    // Already rated or offline: nothing is shown and the counter stays at 0, so the next counted
    // start tries again.
    if (world().prefs().GetInt("IsWeRated") != 0 || !world().app().internetReachable) return;
    // The pop-up is activated only when the overlay's fade completes, so without an overlay there
    // is nothing to start.
    if (!blackTexture) return;
    lock_ = world().modal().Hold("rate us", zb::Modal::kBackKey);
    blackTexture->raycastTarget = true;
    world()
        .tweens()
        .Color(*blackTexture, {1, 1, 1, 0.5f}, kFadeSeconds)
        .SetLink(*this)
        .OnComplete([this] {
            if (rateUsPopUp) rateUsPopUp->SetActive(true);
            // HideRateUs leaves this hold alone, so a path that closes the pop-up has to call
            // Resume as well.
            pause_ =
                world().modal().Hold("rate us pop-up", zb::Modal::kTime | zb::Modal::kListener);
        });
}

void RateUsScript::HideRateUs() {
    lock_.End();
    if (blackTexture) {
        // Taps pass through again at once, while the overlay is still fading out.
        blackTexture->raycastTarget = false;
        world().tweens().Color(*blackTexture, {1, 1, 1, 0}, kFadeSeconds).SetLink(*this);
    }
    if (rateUsPopUp) rateUsPopUp->SetActive(false);
}

void RateUsScript::Resume() {
    pause_.End();
}

// The pop-up stays up, paused, while the gate asks; a wrong answer leaves it
// there with nothing stored.
void RateUsScript::rateUsButton() {
    Click(world());
    if (!parentalGate) {
        world().log().Error("No parental gate for the rate-us pop-up: the store page stays closed");
        return;
    }
    zb::World& w = world();
    // The answer may come later, so the callback carries the component's id instead of `this`; if
    // the id no longer resolves, the answer is dropped.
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
    // Closes without waiting for the opener's result, which affects only the stored flag.
    HideRateUs();
}

void RateUsScript::WillRateUsLaterButton() {
    Click(world());
    Resume();
    GameState::Of(world()).iterationCounter = afterHowMuchIteration;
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
