/*
 * Counts the play time of the day and puts up a break screen when the chosen limit is reached.
 * Each Update adds the unscaled frame time to PlayTimeToday, which belongs to the world and so
 * carries the count from scene to scene. The preferences are read into it once a run and written
 * back at intervals, when the break appears and when the component is destroyed. The break ends
 * only through the parental gate, which records the day so that it does not return before the
 * next.
 */
#include "menus/play_time_reminder.h"

#include "menus/parental_gate.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/time/time.h"

#include <cmath>
#include <ctime>
#include <string>

namespace {

// Kept as strings, so that reading them every frame allocates nothing.
const std::string kMinutesKey = "PlayTimeReminder";
const std::string kDayKey = "PlayTimeDay";
const std::string kSecondsKey = "PlayTimeSeconds";
const std::string kBreakOverKey = "PlayTimeBreakOver";

} // namespace

int PlayTimeReminder::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_yday runs from 0 to 365, so three digits hold it and no two days share a number: day 31
    // of 2025 gives 2025031.
    return (local.tm_year + 1900) * 1000 + local.tm_yday;
}

int PlayTimeReminder::ReminderMinutes(zb::World& world) {
    const int m = world.prefs().GetInt(kMinutesKey);
    // Any other stored number, such as 20, reads as off.
    return m == 15 || m == 30 || m == 45 ? m : 0;
}

bool PlayTimeReminder::SetReminderMinutes(zb::World& world, int minutes) {
    if (minutes != 0 && minutes != 15 && minutes != 30 && minutes != 45) return false;
    world.prefs().SetInt(kMinutesKey, minutes);
    return true;
}

void PlayTimeReminder::ForgetToday(zb::World& world) {
    PlayTimeToday& today = world.slot<PlayTimeToday>();
    today.seconds = 0;
    today.day = Today();
    // Marked as loaded so that the next Load does not bring back seconds still found in the
    // preferences.
    today.loaded = true;
}

void PlayTimeReminder::Load() {
    PlayTimeToday& t = world().slot<PlayTimeToday>();
    if (t.loaded) return;
    t.loaded = true;
    t.day = Today();
    zb::Prefs& prefs = world().prefs();
    // Seconds stored under another day's number are ignored, and a negative count becomes 0.
    t.seconds = prefs.GetInt(kDayKey) == t.day ? std::max(0, prefs.GetInt(kSecondsKey)) : 0;
}

void PlayTimeReminder::Save() {
    sinceSave_ = 0;
    PlayTimeToday& t = world().slot<PlayTimeToday>();
    const int today = Today();
    if (today != t.day) {
        // A new day: yesterday's play no longer counts.
        t.day = today;
        t.seconds = 0;
    }
    if (ReminderMinutes(world()) == 0) return;
    zb::Prefs& prefs = world().prefs();
    prefs.SetInt(kDayKey, t.day);
    prefs.SetInt(kSecondsKey, static_cast<int>(std::floor(t.seconds)));
}

void PlayTimeReminder::Update() {
    Load();
    if (showing_) return;
    PlayTimeToday& t = world().slot<PlayTimeToday>();
    const double dt = world().time().unscaledDeltaTime();
    // Counted even with the reminder off, so one switched on later takes in what this run has
    // already counted.
    t.seconds += dt;
    sinceSave_ += dt;
    const int minutes = ReminderMinutes(world());
    if (minutes == 0) return;
    // Comes before the limit check because Save also turns the day over: yesterday's seconds are
    // then cleared before they are compared.
    if (sinceSave_ >= kSaveEverySeconds) Save();
    // With 15 minutes the limit is 900 seconds. Where `showsBreak` is false the time still counts,
    // and the break comes up in the next scene that allows it.
    if (showsBreak && t.seconds >= minutes * 60.0 && world().prefs().GetInt(kBreakOverKey) != t.day)
        ShowBreak();
}

void PlayTimeReminder::OnDestroy() {
    // Without the `loaded` check, a component destroyed before the first Load would write 0 over
    // the seconds stored for today.
    if (world().slot<PlayTimeToday>().loaded && ReminderMinutes(world()) != 0) Save();
}

void PlayTimeReminder::ShowBreak() {
    if (!breakPanel) return;
    // From here on Update returns early, so time spent on the break screen is not counted.
    showing_ = true;
    // Play stops under it, and the back key cannot reach what lies beneath.
    hold_ = world().modal().Hold("play-time break", zb::Modal::kPanel);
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
    // Stores the day being counted, the same number Update compares with, so the break can return
    // once that day changes.
    world().prefs().SetInt(kBreakOverKey, world().slot<PlayTimeToday>().day);
    showing_ = false;
    if (breakPanel) breakPanel->SetActive(false);
    hold_.End();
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
