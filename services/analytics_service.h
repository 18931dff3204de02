#pragma once
// Reports what the player does: one custom event per report, named after the
// scene kind, with one parameter keyed by the event kind. Every report is
// flushed at once. Stateless; the world whose analytics back end and log are
// used is passed in.
#include <string>

namespace zb {
class World;
}

enum class analyticsScenes {
    MainMenu,
    LevelsSelection,
    GamePlay,
    MiniGame,
    Loading,
    AnimalSelection
};

enum class analyticsGameEvents {
    EnterInGame,
    PlayButtonClicked,
    LevelsSelected,
    LevelFailed,
    LevelCompleted,
    PauseClicked,
    ResumedFromPause,
    ReturnToMenuFromPause,
    LevelRestarted,
    NextLevelClicked,
    MovedToMainMenuFromLevelFail,
    MovedToMainMenuFromLevelComplete,
    QuitedGame,
    GamePlayStartWithLevel,
    LevelSelectionStart
};

enum class analyticsAdsEvents { Banner, Interstitial, RewardedAdShown, RewardGiven };

const char* NameOf(analyticsScenes v);
const char* NameOf(analyticsGameEvents v);
const char* NameOf(analyticsAdsEvents v);

class AnalyticsService {
public:
    static void EventReport(zb::World& world, analyticsScenes scene, analyticsGameEvents eventType,
                            const std::string& parametersRequired);
    static void EventReport(zb::World& world, analyticsScenes scene, analyticsGameEvents eventType);
    static void EventReportAds(zb::World& world, analyticsScenes scene,
                               analyticsAdsEvents eventType, const std::string& abc);
};
