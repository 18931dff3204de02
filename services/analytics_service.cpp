/*
 * Builds one custom analytics event from a scene kind and an event kind and hands it to the
 * world's back end. The public reports turn their enums into text through the name tables, and two
 * of the three log the start-up setting first. They all end in Send, which submits the event,
 * flushes it and, when tracing is on, writes the same content to the trace. The tables are indexed
 * by enum value, so a change to an enum has to be made in its table at the same position.
 */
#include "services/analytics_service.h"

#include "platform/core/world.h"
#include "platform/sdk/analytics_backend.h"
#include "platform/services/log.h"
#include "platform/services/trace.h"

#include <iterator>

namespace {

// The declared names are what the events carry, spelled as declared.
constexpr const char* kSceneNames[] = {"MainMenu", "LevelsSelection", "GamePlay",
                                       "MiniGame", "Loading",         "AnimalSelection"};
constexpr const char* kGameEventNames[] = {"EnterInGame",
                                           "PlayButtonClicked",
                                           "LevelsSelected",
                                           "LevelFailed",
                                           "LevelCompleted",
                                           "PauseClicked",
                                           "ResumedFromPause",
                                           "ReturnToMenuFromPause",
                                           "LevelRestarted",
                                           "NextLevelClicked",
                                           "MovedToMainMenuFromLevelFail",
                                           "MovedToMainMenuFromLevelComplete",
                                           "QuitedGame",
                                           "GamePlayStartWithLevel",
                                           "LevelSelectionStart"};
constexpr const char* kAdsEventNames[] = {"Banner", "Interstitial", "RewardedAdShown",
                                          "RewardGiven"};

// One name per declared value, in declaration order.
static_assert(std::size(kSceneNames) == static_cast<size_t>(analyticsScenes::AnimalSelection) + 1);
// LevelSelectionStart has the value 14, so the table must hold 15 names. Only the length is
// compared, not the order, and a value added after it has to become the new bound here.
static_assert(std::size(kGameEventNames) ==
              static_cast<size_t>(analyticsGameEvents::LevelSelectionStart) + 1);
static_assert(std::size(kAdsEventNames) ==
              static_cast<size_t>(analyticsAdsEvents::RewardGiven) + 1);

// N is deduced from the array, so the bound follows the table's size. A value outside the table
// gives an empty string, not null, which lets Send build a std::string from the result. A negative
// value ends there too, because the cast wraps it to a huge size_t.
template <class E, size_t N> const char* Lookup(const char* const (&names)[N], E value) {
    const auto i = static_cast<size_t>(value);
    return i < N ? names[i] : "";
}

// Only reads the flag and logs it; the report goes out whichever way it is set.
void LogStartupSetting(zb::World& world) {
    world.log().Info(world.analytics().initializeOnStartup() ? "Initialize on Startup"
                                                             : "Not Initialize on Startup");
}

// One event with one parameter, flushed at once; also written to the trace.
void Send(zb::World& world, analyticsScenes scene, const std::string& key,
          const std::string& value) {
    const std::string name = NameOf(scene);
    zb::AnalyticsBackend& backend = world.analytics();
    // LevelFailed in GamePlay with the text "7" becomes the event "GamePlay" with the single
    // parameter LevelFailed = "7".
    backend.CustomEvent(name, {{key, value}});
    backend.Flush();
    zb::Trace& trace = world.trace();
    // The JSON is built only when someone is tracing. The ordered type keeps insertion order, so
    // "event" comes before "params" in the line.
    if (trace.enabled()) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        params[key] = value;
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        fields["event"] = name;
        fields["params"] = std::move(params);
        trace.Emit("analytics", fields);
    }
}

} // namespace

const char* NameOf(analyticsScenes v) {
    return Lookup(kSceneNames, v);
}
const char* NameOf(analyticsGameEvents v) {
    return Lookup(kGameEventNames, v);
}
const char* NameOf(analyticsAdsEvents v) {
    return Lookup(kAdsEventNames, v);
}

void AnalyticsService::EventReport(zb::World& world, analyticsScenes scene,
                                   analyticsGameEvents eventType,
                                   const std::string& parametersRequired) {
    LogStartupSetting(world);
    Send(world, scene, NameOf(eventType), parametersRequired);
}

// Without a text the parameter still needs a value, so "None" is sent. This overload does not log
// the start-up setting.
void AnalyticsService::EventReport(zb::World& world, analyticsScenes scene,
                                   analyticsGameEvents eventType) {
    Send(world, scene, NameOf(eventType), "None");
}

void AnalyticsService::EventReportAds(zb::World& world, analyticsScenes scene,
                                      analyticsAdsEvents eventType, const std::string& abc) {
    (void)abc; // ad reports carry no text of their own
    LogStartupSetting(world);
    Send(world, scene, NameOf(eventType), "None");
}
