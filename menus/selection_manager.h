#pragma once
// The animal selection carousel: one animal shown at a time between two
// arrows; tapping it chooses the patient and, 1.2 s later, goes through the
// loading screen to the treatment.
#include "platform/core/component.h"

#include <vector>

namespace zb {
class Object;
class Registry;
} // namespace zb

class SelectionManager : public zb::Component {
public:
    // The animal shown; the scene's arrow states and active entry match it.
    int LevelIndex = 0;
    zb::Object* right = nullptr;
    zb::Object* left = nullptr;
    zb::Object* setBtn = nullptr;
    zb::Object* endParticle = nullptr;
    // One button per animal, in the order of the treatment's Animals.
    std::vector<zb::Object*> allButtonsGameobject;

    void Start() override;
    void NextLevelInterface(bool isIncrement);
    void Panda(int sceneIndex);
    void DelayLoad();

    static void Register(zb::Registry& registry);
};
