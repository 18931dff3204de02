#pragma once
// Fixed analytics reports as parameterless operations, for scenes to bind to
// their controls. Most reports carry the last level number handed to
// LevelClicked as their text.
#include "platform/core/component.h"

namespace zb {
class Registry;
}

class ReportEvents : public zb::Component {
public:
    int levelNo = 0;

    void PlayClicked();
    void LevelClicked(int levelNoSelected);
    void PauseClicked();
    void ResumeClicked();
    void Levelfailed();
    void LevelCleared();
    void GameplayStarted();
    void GameQuited();

    static void Register(zb::Registry& registry);
};
