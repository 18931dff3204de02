#pragma once
// The daily play-time reminder a parent sets in the parents' corner: off, 15,
// 30 or 45 minutes of play a day. Time counts in every scene that carries
// this component; when the day's time is up, a treatment in progress may
// finish (its scene does not show the break), then a calm "time for a
// break" screen covers the game until a grown-up, through the parental
// gate, dismisses it for the rest of the day.
//
// Kept: "PlayTimeReminder" (minutes, 0 off), "PlayTimeDay" and
// "PlayTimeSeconds" (the day counted and its seconds, written about once a
// minute while a reminder is set), "PlayTimeBreakOver" (the day a grown-up
// dismissed the break).
#include "platform/core/component.h"
#include "platform/core/modal.h"

class ParentalGate;

namespace zb {
class Object;
class Registry;
class World;
} // namespace zb

class PlayTimeReminder : public zb::Component {
public:
    zb::Object* breakPanel = nullptr; // closed in the scene
    ParentalGate* parentalGate = nullptr;
    bool showsBreak = true; // false where a treatment runs

    void Update() override;
    void OnDestroy() override;
    // Bound to the break screen's grown-ups button.
    void AskGrownUp();
    bool showing() const { return showing_; }

    static constexpr double kSaveEverySeconds = 60;
    static int ReminderMinutes(zb::World& world);
    // 0, 15, 30 or 45; anything else is refused.
    static bool SetReminderMinutes(zb::World& world, int minutes);
    // Today's play counts from nothing (the game's data was deleted).
    static void ForgetToday(zb::World& world);
    // A number for the local calendar day.
    static int Today();

    static void Register(zb::Registry& registry);

private:
    void Load();
    void Save();
    void ShowBreak();
    void Dismiss();

    double sinceSave_ = 0;
    bool showing_ = false;
    zb::ModalHold hold_; // while the break screen shows
};

// What lives across scenes, owned by the world: the seconds played on `day`.
struct PlayTimeToday {
    double seconds = 0;
    int day = 0;
    bool loaded = false; // read from the preferences once a run
};
