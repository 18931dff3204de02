#include "menus/play_time_reminder.h"

#include "ads/game_manager.h"
#include "menus/parental_gate.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/time/time.h"

#include <cmath>
#include <ctime>

double PlayTimeReminder::secondsToday = 0;
int PlayTimeReminder::day = 0;
bool PlayTimeReminder::loaded = false;

namespace {

constexpr const char* kMinutesKey = "PlayTimeReminder";
constexpr const char* kDayKey = "PlayTimeDay";
constexpr const char* kSecondsKey = "PlayTimeSeconds";
constexpr const char* kBreakOverKey = "PlayTimeBreakOver";

} // namespace

int PlayTimeReminder::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 1000 + local.tm_yday;
}

int PlayTimeReminder::ReminderMinutes(zb::World& world) {
    const int m = world.prefs().GetInt(kMinutesKey);
    return m == 15 || m == 30 || m == 45 ? m : 0;
}

bool PlayTimeReminder::SetReminderMinutes(zb::World& world, int minutes) {
    if (minutes != 0 && minutes != 15 && minutes != 30 && minutes != 45) return false;
    world.prefs().SetInt(kMinutesKey, minutes);
    return true;
}

void PlayTimeReminder::ForgetToday() {
    secondsToday = 0;
    day = Today();
    loaded = true;
}

void PlayTimeReminder::Load() {
    if (loaded) return;
    loaded = true;
    day = Today();
    zb::Prefs& prefs = world().prefs();
    secondsToday = prefs.GetInt(kDayKey) == day ? std::max(0, prefs.GetInt(kSecondsKey)) : 0;
}

void PlayTimeReminder::Save() {
    sinceSave_ = 0;
    const int today = Today();
    if (today != day) {
        // A new day: yesterday's play no longer counts.
        day = today;
        secondsToday = 0;
    }
    if (ReminderMinutes(world()) == 0) return;
    zb::Prefs& prefs = world().prefs();
    prefs.SetInt(kDayKey, day);
    prefs.SetInt(kSecondsKey, static_cast<int>(std::floor(secondsToday)));
}

void PlayTimeReminder::Update() {
    Load();
    if (showing_) return;
    const double dt = world().time().unscaledDeltaTime();
    secondsToday += dt;
    sinceSave_ += dt;
    const int minutes = ReminderMinutes(world());
    if (minutes == 0) return;
    if (sinceSave_ >= kSaveEverySeconds) Save();
    if (showsBreak && secondsToday >= minutes * 60.0 &&
        world().prefs().GetInt(kBreakOverKey) != day)
        ShowBreak();
}

void PlayTimeReminder::OnDestroy() {
    if (loaded && ReminderMinutes(world()) != 0) Save();
    if (showing_) GameManager::stopEscacpe = backKeyWas_;
}

void PlayTimeReminder::ShowBreak() {
    if (!breakPanel) return;
    showing_ = true;
    backKeyWas_ = GameManager::stopEscacpe;
    GameManager::stopEscacpe = false;
    breakPanel->SetActive(true);
    Save();
    world().log().Info("Play-time reminder: time for a break");
}

void PlayTimeReminder::AskGrownUp() {
    if (!showing_) return;
    if (!parentalGate) {
        world().log().Error("No parental gate for the break screen: it stays");
        return;
    }
    zb::World& w = world();
    parentalGate->Ask([&w, self = id()] {
        if (auto* r = w.Resolve<PlayTimeReminder>(self)) r->Dismiss();
    });
}

void PlayTimeReminder::Dismiss() {
    world().prefs().SetInt(kBreakOverKey, day);
    showing_ = false;
    if (breakPanel) breakPanel->SetActive(false);
    GameManager::stopEscacpe = backKeyWas_;
    world().log().Info("Play-time reminder: break dismissed for today");
}

void PlayTimeReminder::Register(zb::Registry& registry) {
    registry.Add<PlayTimeReminder>("PlayTimeReminder")
        .Field("breakPanel", &PlayTimeReminder::breakPanel)
        .Required()
        .Field("parentalGate", &PlayTimeReminder::parentalGate)
        .Field("showsBreak", &PlayTimeReminder::showsBreak)
        .Method("AskGrownUp", &PlayTimeReminder::AskGrownUp);
}
