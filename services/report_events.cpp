/*
 * Maps each control or game moment to a fixed scene and event pair and passes it to
 * AnalyticsService. LevelClicked stores the level number, and the later gameplay reports read it
 * back through ReportLevel, so it has to run first for them to name the right level. Until then
 * they carry the field's value, 0 by default.
 */
#include "services/report_events.h"

#include "platform/core/registry.h"
#include "services/analytics_service.h"

#include <string>

namespace {

// Uses the overload with text, so these reports log the start-up setting as well, which
// PlayClicked does not.
void ReportLevel(ReportEvents& r, analyticsScenes scene, analyticsGameEvents event) {
    AnalyticsService::EventReport(r.world(), scene, event, std::to_string(r.levelNo));
}

} // namespace

void ReportEvents::PlayClicked() {
    AnalyticsService::EventReport(world(), analyticsScenes::MainMenu,
                                  analyticsGameEvents::PlayButtonClicked);
}

void ReportEvents::LevelClicked(int levelNoSelected) {
    // Stored before reporting because ReportLevel reads the field: choosing level 7 sends
    // LevelsSelected = "7".
    levelNo = levelNoSelected;
    ReportLevel(*this, analyticsScenes::LevelsSelection, analyticsGameEvents::LevelsSelected);
}

void ReportEvents::PauseClicked() {
    ReportLevel(*this, analyticsScenes::GamePlay, analyticsGameEvents::PauseClicked);
}

void ReportEvents::ResumeClicked() {
    ReportLevel(*this, analyticsScenes::GamePlay, analyticsGameEvents::ResumedFromPause);
}

void ReportEvents::Levelfailed() {
    ReportLevel(*this, analyticsScenes::GamePlay, analyticsGameEvents::LevelFailed);
}

void ReportEvents::LevelCleared() {
    ReportLevel(*this, analyticsScenes::GamePlay, analyticsGameEvents::LevelCompleted);
}

void ReportEvents::GameplayStarted() {
    ReportLevel(*this, analyticsScenes::GamePlay, analyticsGameEvents::GamePlayStartWithLevel);
}

void ReportEvents::GameQuited() {
    ReportLevel(*this, analyticsScenes::GamePlay, analyticsGameEvents::QuitedGame);
}

// The strings are the names by which data refers to these members, so they must keep their exact
// spelling, "Levelfailed" included.
void ReportEvents::Register(zb::Registry& registry) {
    registry.Add<ReportEvents>("ReportEvents")
        .Field("levelNo", &ReportEvents::levelNo)
        .Method("PlayClicked", &ReportEvents::PlayClicked)
        .Method("LevelClicked", &ReportEvents::LevelClicked)
        .Method("PauseClicked", &ReportEvents::PauseClicked)
        .Method("ResumeClicked", &ReportEvents::ResumeClicked)
        .Method("Levelfailed", &ReportEvents::Levelfailed)
        .Method("LevelCleared", &ReportEvents::LevelCleared)
        .Method("GameplayStarted", &ReportEvents::GameplayStarted)
        .Method("GameQuited", &ReportEvents::GameQuited);
}
