/*
 * Shows the grown-ups' settings panel and applies what is chosen there. Open asks the parental
 * gate, and only a passed gate leads to Show, which takes a modal hold that Close or ConfirmDelete
 * ends. The language and reminder handlers store the choice first and then call Refresh, which
 * reads it back, so the panel keeps no copy of its own. The consent answer is polled in Update
 * instead, since another panel changes it. Deleting the data wipes the stored state, resets what
 * is also held in memory and loads the first scene.
 */
#include "menus/parents_corner.h"

#include "ads/mob_ads_network.h"
#include "menus/concent_and_policy.h"
#include "menus/languages.h"
#include "menus/main_menu_manager.h"
#include "menus/parental_gate.h"
#include "menus/play_time_reminder.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/image.h"
#include "platform/render/text.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdk/analytics_backend.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/text/texts.h"
#include "services/audio_manager.h"
#include "services/game_state.h"

namespace {

constexpr zb::Color kChosen{0.56f, 0.82f, 0.42f, 1};  // a green key: the one in force
constexpr zb::Color kNotChosen{1, 0.827f, 0.431f, 1}; // the keys' yellow, #ffd36e
// Paired by index with `reminderButtons`, so the order must match the scene's. SetReminderMinutes
// accepts just these values, so a new one has to be added there and in ReminderMinutes too.
constexpr int kReminderMinutes[] = {0, 15, 30, 45};

void Click(zb::World& world) {
    if (AudioManager* audio = AudioManager::instance(world)) audio->Play("Click");
}

// -1 not answered, else the value of "ConsentSet".
int ConsentState(zb::Prefs& prefs) {
    // HasKey is asked first so that a missing answer stays distinct from a stored 0.
    return prefs.HasKey("ConsentSet") ? prefs.GetInt("ConsentSet") : -1;
}

} // namespace

void ParentsCorner::Open() {
    if (!parentalGate) {
        world().log().Error("No parental gate for the parents' corner: it stays closed");
        return;
    }
    zb::World& w = world();
    parentalGate->Ask([&w, self = id()] {
        if (auto* corner = w.Resolve<ParentsCorner>(self)) corner->Show();
    });
}

// Does nothing when the corner is already up, so a second pass through the gate does not take the
// hold again.
void ParentsCorner::Show() {
    if (!panel || panel->activeSelf()) return;
    // Opened from the privacy notice: the notice is done with, as its OK
    // would have it (it would cover the corner).
    if (auto* menu = world().FindComponent<MainMenuManager>();
        menu && menu->playPolicyPanel && menu->playPolicyPanel->activeSelf())
        menu->PolicyOk();
    hold_ = world().modal().Hold("parents' corner", zb::Modal::kPanel);
    // Close hides the panel but not this question, so one left open last time would otherwise be
    // up again.
    if (confirmDelete) confirmDelete->SetActive(false);
    panel->SetActive(true);
    // Has to follow the activation: Refresh fills in the consent answer through Update, which
    // returns early while the panel is inactive.
    Refresh();
    world().log().Info("Parents' corner opened");
}

void ParentsCorner::Close() {
    if (!panel || !panel->activeSelf()) return;
    Click(world());
    panel->SetActive(false);
    hold_.End();
}

void ParentsCorner::Update() {
    // The answer can change on the consent panel opened over the corner.
    if (!panel || !panel->activeInHierarchy() || !consentAnswer) return;
    const int state = ConsentState(world().prefs());
    const char* want = state < 0    ? zb::N_("Not answered yet.")
                       : state == 1 ? zb::N_("Now: personalised ads.")
                                    : zb::N_("Now: only non-personalised ads.");
    // Runs every frame, so the text is assigned only when the answer has changed.
    if (consentAnswer->text != want) consentAnswer->text = want;
}

void ParentsCorner::Refresh() {
    Update();
    if (languageName) {
        // 0 stands for Automatic and the languages count from 1, so choice 1 is entry 0 of
        // GameLanguages().
        const int choice = ChosenLanguage(world());
        // A language's own name reads the same in every language.
        languageName->translate = choice == 0;
        languageName->text = choice ? GameLanguages()[choice - 1].name : zb::N_("Automatic");
    }
    const int minutes = PlayTimeReminder::ReminderMinutes(world());
    // Stops at the shorter of the two lists. With 30 minutes in force, the button at index 2 turns
    // green and the others yellow.
    for (size_t i = 0; i < reminderButtons.size() && i < std::size(kReminderMinutes); ++i)
        if (reminderButtons[i])
            if (auto* image = reminderButtons[i]->GetComponent<zb::Image>())
                image->color = kReminderMinutes[i] == minutes ? kChosen : kNotChosen;
}

// No Refresh is needed here: Update picks up the new answer once it is stored.
void ParentsCorner::ChangeConsent() {
    Click(world());
    if (consent) consent->OpenToChange();
}

void ParentsCorner::StepLanguage(int step) {
    Click(world());
    const int count = static_cast<int>(GameLanguages().size()) + 1; // and Automatic
    // Adding `count` keeps the left side from going negative, as % in C++ keeps the sign. With
    // three languages `count` is 4, and a step back from Automatic gives (0 - 1 + 4) % 4 = 3, the
    // last language.
    ChooseLanguage(world(), (ChosenLanguage(world()) + step + count) % count);
    world().log().Info("Language: " + world().texts().language());
    Refresh();
}

void ParentsCorner::PreviousLanguage() {
    StepLanguage(-1);
}
void ParentsCorner::NextLanguage() {
    StepLanguage(1);
}

// A number that SetReminderMinutes refuses changes nothing, and Refresh then marks the button of
// the value still in force.
void ParentsCorner::Reminder(int minutes) {
    Click(world());
    PlayTimeReminder::SetReminderMinutes(world(), minutes);
    Refresh();
}

void ParentsCorner::AskDelete() {
    Click(world());
    if (confirmDelete) confirmDelete->SetActive(true);
}

void ParentsCorner::CancelDelete() {
    Click(world());
    if (confirmDelete) confirmDelete->SetActive(false);
}

// The panel is shut and the hold ended first, because DeleteGameData goes on to load another
// scene.
void ParentsCorner::ConfirmDelete() {
    Click(world());
    if (confirmDelete) confirmDelete->SetActive(false);
    if (panel) panel->SetActive(false);
    hold_.End();
    DeleteGameData(world());
}

void ParentsCorner::ShowPrivacy() {
    Click(world());
    if (privacyPanel) privacyPanel->SetActive(true);
}

// A failed step does not stop the later ones: as much as possible is deleted, and `ok` remembers
// that something was left.
bool DeleteGameData(zb::World& world) {
    bool ok = world.prefs().DeleteAll();
    std::string why;
    if (!world.analytics().Erase(why)) {
        world.log().Error("Game data: " + why);
        ok = false;
    }
    why.clear();
    // `eraseCache` is optional; where none is set, there is nothing to fail.
    if (world.app().eraseCache && !world.app().eraseCache(why)) {
        world.log().Error("Game data: " + why);
        ok = false;
    }
    world.log().Info(ok ? "Game data deleted" : "Game data deleted in part");
    // As on a first start: no answer about ads, the automatic language, no
    // play counted today; then the first scene again.
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(world)) ads->ApplyConsent();
    // The day's seconds also live in the world's PlayTimeToday slot, so wiping the preferences
    // alone would leave them counting.
    PlayTimeReminder::ForgetToday(world);
    ShowChosenLanguage(world);
    GameState::Of(world).stopEscacpe = true;
    world.scenes().LoadScene(0);
    return ok;
}

// Show is not listed, so a scene button can open the corner only by way of Open and the gate.
void ParentsCorner::Register(zb::Registry& registry) {
    registry.Add<ParentsCorner>("ParentsCorner")
        .Field("panel", &ParentsCorner::panel)
        .Required()
        .Field("confirmDelete", &ParentsCorner::confirmDelete)
        .Field("parentalGate", &ParentsCorner::parentalGate)
        .Field("consent", &ParentsCorner::consent)
        .Field("consentAnswer", &ParentsCorner::consentAnswer)
        .Field("languageName", &ParentsCorner::languageName)
        .Field("reminderButtons", &ParentsCorner::reminderButtons)
        .Field("privacyPanel", &ParentsCorner::privacyPanel)
        .Method("Open", &ParentsCorner::Open)
        .Method("Close", &ParentsCorner::Close)
        .Method("ChangeConsent", &ParentsCorner::ChangeConsent)
        .Method("PreviousLanguage", &ParentsCorner::PreviousLanguage)
        .Method("NextLanguage", &ParentsCorner::NextLanguage)
        .Method("Reminder", &ParentsCorner::Reminder)
        .Method("AskDelete", &ParentsCorner::AskDelete)
        .Method("CancelDelete", &ParentsCorner::CancelDelete)
        .Method("ConfirmDelete", &ParentsCorner::ConfirmDelete)
        .Method("ShowPrivacy", &ParentsCorner::ShowPrivacy);
}
