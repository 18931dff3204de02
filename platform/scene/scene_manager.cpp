/*
 * Replaces the current scene with one from the build list, either at once through LoadNow or when
 * ProcessPending takes up the index that LoadScene stored; a second LoadScene before then
 * overwrites the first.
 */
#include "platform/scene/scene_manager.h"

#include "platform/core/world.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/snapshot.h"
#include "platform/services/log.h"
#include "platform/services/trace.h"

namespace zb {

void SceneManager::LoadScene(int buildIndex) {
    pending_ = buildIndex;
}

void SceneManager::ProcessPending() {
    if (!pending_) return;
    int index = *pending_;
    // Cleared before loading, so that a LoadScene made while the new scene awakes stays pending
    // for the next ProcessPending.
    pending_.reset();
    LoadNow(index);
}

void SceneManager::LoadNow(int buildIndex) {
    // A bad index is logged and leaves the current scene untouched.
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        world_.log().Error("Scene with build index " + std::to_string(buildIndex) +
                           " couldn't be loaded: it is not in the build list");
        return;
    }
    world_.UnloadScene();
    active_ = buildIndex;
    if (world_.trace().enabled()) world_.trace().Emit("scene", {{"index", buildIndex}});
    SceneLoader::LoadFile(world_, buildList_[static_cast<size_t>(buildIndex)]);
    TraceSnapshot(world_);
}

} // namespace zb
