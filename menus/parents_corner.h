#pragma once
// The parents' corner: what a grown-up decides, behind the parental gate,
// reached from the privacy notice. Big buttons for the answer about
// personalised ads (changed the way the privacy panel changes it), the
// language, a daily play-time reminder, deleting this game's data on this
// device, and the privacy text.
#include "platform/core/component.h"
#include "platform/core/modal.h"

#include <vector>

class ConcentAndPolicy;
class ParentalGate;

namespace zb {
class Object;
class Registry;
class Text;
} // namespace zb

class ParentsCorner : public zb::Component {
public:
    zb::Object* panel = nullptr;         // the corner, closed in the scene
    zb::Object* confirmDelete = nullptr; // "delete everything?", closed
    ParentalGate* parentalGate = nullptr;
    ConcentAndPolicy* consent = nullptr;
    zb::Text* consentAnswer = nullptr; // the answer in force
    zb::Text* languageName = nullptr;  // "Automatic" or the language's own name
    // Off, 15, 30 and 45 minutes, in this order: the chosen one is marked.
    std::vector<zb::Object*> reminderButtons;
    zb::Object* privacyPanel = nullptr; // what the game keeps and where

    void Update() override;

    // Bound in the scene. Open asks the gate first.
    void Open();
    void Close();
    void ChangeConsent();
    void PreviousLanguage();
    void NextLanguage();
    void Reminder(int minutes);
    void AskDelete();
    void CancelDelete();
    void ConfirmDelete();
    void ShowPrivacy();

    static void Register(zb::Registry& registry);

private:
    void Show();
    void Refresh();
    void StepLanguage(int step);

    zb::ModalHold hold_; // while the corner is open
};

// Deletes what the game keeps on this device (preferences, analytics, drawn
// sprites) and starts it again as on its first start. False when something
// could not be deleted (logged); the game starts again all the same.
bool DeleteGameData(zb::World& world);
