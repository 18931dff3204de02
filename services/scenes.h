#pragma once
// The game's scenes, by build index: the one table of index, file (in the
// content's scenes folder) and name (as progress lines and logs say it).
// Every later scene change goes through the loading screen: the caller
// stores the destination in the game state's `sceneInd` and loads
// kLoadingScene.
#include <cstddef>

enum GameScene : int {
    kMainMenuScene = 0,
    kLoadingScene = 1,
    kSelectionScene = 2,
    kTreatmentScene = 3,
};

struct SceneRow {
    GameScene index;
    const char* file;
    const char* name;
};

inline constexpr SceneRow kSceneTable[] = {
    {kMainMenuScene, "main_menu.json", "main menu"},
    {kLoadingScene, "loading.json", "loading"},
    {kSelectionScene, "selection.json", "selection"},
    {kTreatmentScene, "treatment.json", "treatment"},
};

// The row of build index `index`, or nullptr.
inline const SceneRow* SceneRowOf(int index) {
    for (const SceneRow& row : kSceneTable)
        if (row.index == index) return &row;
    return nullptr;
}
