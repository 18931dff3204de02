/*
 * Asks the question about personalised ads and passes the answer on. Start either shows the
 * question or, once an answer is stored, starts the ads. Accept and Decline both end in Answer,
 * which hands 1 or 0 to the ads network, or writes the preference itself when there is no network.
 * A yes goes through the parental gate first, unless OpenToChange opened the panel, which its
 * callers do only after the gate.
 */
#include "menus/concent_and_policy.h"

#include "ads/mob_ads_network.h"
#include "menus/parental_gate.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/text.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/text/texts.h"

void ConcentAndPolicy::Start() {
    // Asked at every start until a parent has answered; an app closed with
    // the question open asks again next time.
    if (world().prefs().HasKey("ConsentSet")) {
        // Only the presence of the key counts, not its value: a stored 0 is an answer too, and
        // starts the ads just as a 1 does.
        if (MobAdsNetwork* ads = MobAdsNetwork::instance(world())) ads->InitializeAds();
        if (consentPanel) consentPanel->SetActive(false);
    } else if (consentPanel) {
        consentPanel->SetActive(true);
    }
    if (currentAnswer) currentAnswer->text = "";
}

void ConcentAndPolicy::Answer(int consent) {
    // Cleared for either answer; left set, it would let a later Accept skip the gate.
    changing_ = false;
    if (consentPanel) consentPanel->SetActive(false);
    if (currentAnswer) currentAnswer->text = "";
    // The ads may have started before the answer: it counts from now on.
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(world()))
        ads->SetConsent(consent);
    else
        world().prefs().SetInt("ConsentSet", consent);
}

// A child taps the big green button: it only asks for a grown-up. A failed
// gate leaves the question open and stores nothing.
void ConcentAndPolicy::Accept() {
    if (changing_) {
        Answer(1);
        return;
    }
    if (!parentalGate) {
        world().log().Error("No parental gate for the consent panel: personalised ads stay off");
        return;
    }
    zb::World& w = world();
    // The callback may run after this component is gone, so it keeps the id and looks the
    // component up again; when that finds nothing, the answer is dropped.
    parentalGate->Ask([&w, self = id()] {
        if (auto* consent = w.Resolve<ConcentAndPolicy>(self)) consent->Answer(1);
    });
}

void ConcentAndPolicy::Decline() {
    Answer(0);
}

void ConcentAndPolicy::ShowPrivacy() {
    if (privacyPanel) privacyPanel->SetActive(true);
}

void ConcentAndPolicy::PrivacyOkay() {
    if (privacyPanel) privacyPanel->SetActive(false);
}

void ConcentAndPolicy::ChangeConsent() {
    if (!parentalGate) {
        world().log().Error("No parental gate for the consent panel: the answer stays");
        return;
    }
    zb::World& w = world();
    parentalGate->Ask([&w, self = id()] {
        if (auto* consent = w.Resolve<ConcentAndPolicy>(self)) consent->OpenToChange();
    });
}

void ConcentAndPolicy::OpenToChange() {
    // The privacy text would cover the question.
    if (privacyPanel) privacyPanel->SetActive(false);
    zb::Prefs& prefs = world().prefs();
    // The missing key is told apart before the value is read, so that no answer is not shown as a
    // refusal. Any stored value other than 1 reads as non-personalised.
    const char* now = !prefs.HasKey("ConsentSet")       ? zb::N_("Not answered yet.")
                      : prefs.GetInt("ConsentSet") == 1 ? zb::N_("Now: personalised ads.")
                                                        : zb::N_("Now: only non-personalised ads.");
    if (currentAnswer) currentAnswer->text = now;
    // From here Accept stores its 1 at once, without asking the gate a second time.
    changing_ = true;
    if (consentPanel) consentPanel->SetActive(true);
}

void ConcentAndPolicy::Register(zb::Registry& registry) {
    registry.Add<ConcentAndPolicy>("ConcentAndPolicy")
        .Field("consentPanel", &ConcentAndPolicy::consentPanel)
        .Field("privacyPanel", &ConcentAndPolicy::privacyPanel)
        .Field("parentalGate", &ConcentAndPolicy::parentalGate)
        .Field("currentAnswer", &ConcentAndPolicy::currentAnswer)
        .Method("Accept", &ConcentAndPolicy::Accept)
        .Method("Decline", &ConcentAndPolicy::Decline)
        .Method("ShowPrivacy", &ConcentAndPolicy::ShowPrivacy)
        .Method("PrivacyOkay", &ConcentAndPolicy::PrivacyOkay)
        .Method("ChangeConsent", &ConcentAndPolicy::ChangeConsent);
}
