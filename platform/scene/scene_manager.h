#pragma once
// Scenes by build index. A load asked for during a frame happens at the end
// of that frame (step 10): every object not marked to survive is destroyed,
// with its tweens and timed calls, then the new file is built.
#include <optional>
#include <string>
#include <vector>

namespace zb {

class World;

class SceneManager {
public:
    SceneManager(World& world, std::vector<std::string> buildList)
        : world_(world), buildList_(std::move(buildList)) {}

    void LoadScene(int buildIndex);
    int activeSceneIndex() const { return active_; }
    int sceneCount() const { return static_cast<int>(buildList_.size()); }
    bool pending() const { return pending_.has_value(); }
    // Performs a requested load now. Throws SceneError for a bad file (the
    // old scene is gone by then; the world holds only surviving objects).
    void ProcessPending();
    // Unloads the current scene and loads `buildIndex` at once (start-up).
    void LoadNow(int buildIndex);

private:
    World& world_;
    std::vector<std::string> buildList_;
    std::optional<int> pending_;
    int active_ = -1;
};

} // namespace zb
