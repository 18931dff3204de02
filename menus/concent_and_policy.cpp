#include "menus/concent_and_policy.h"

#include "ads/mob_ads_network.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/services/prefs.h"

namespace {

void InitializeAds(zb::World& world) {
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(world)) ads->InitializeAds();
}

} // namespace

void ConcentAndPolicy::Start() {
    // Asked at every start until a parent has answered; an app closed with
    // the question open asks again next time.
    if (world().prefs().HasKey("ConsentSet")) {
        InitializeAds(world());
        if (consentPanel) consentPanel->SetActive(false);
    } else if (consentPanel) {
        consentPanel->SetActive(true);
    }
}

void ConcentAndPolicy::Answer(int consent) {
    world().prefs().SetInt("ConsentSet", consent);
    if (consentPanel) consentPanel->SetActive(false);
    // The ads may have started before the answer: it counts from now on.
    if (MobAdsNetwork* ads = MobAdsNetwork::instance(world())) ads->ApplyConsent();
    InitializeAds(world());
}

void ConcentAndPolicy::Accept() {
    Answer(1);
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

void ConcentAndPolicy::Register(zb::Registry& registry) {
    registry.Add<ConcentAndPolicy>("ConcentAndPolicy")
        .Field("consentPanel", &ConcentAndPolicy::consentPanel)
        .Field("privacyPanel", &ConcentAndPolicy::privacyPanel)
        .Method("Accept", &ConcentAndPolicy::Accept)
        .Method("Decline", &ConcentAndPolicy::Decline)
        .Method("ShowPrivacy", &ConcentAndPolicy::ShowPrivacy)
        .Method("PrivacyOkay", &ConcentAndPolicy::PrivacyOkay);
}
