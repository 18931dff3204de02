#pragma once
// An answer to a touch that nothing else takes: a tap on the patient, on a
// thing of the room (the plant, the picture, the cloud in the window) or on
// a tool or button that cannot be used yet plays a pose of a ClipPlayer and a
// sound of its own. A tool that is not ready says "not yet" and the idle hint
// shows the next step at once; a button can look asleep until it wakes.
//
// Visual and sound only: it plays its pose and its sound and nothing else. No
// collider, so no touch is taken from anything; nothing gameplay reads
// changes, nothing is reported, no random number is drawn. It answers only
// presses that land on no live element, and never while play is held (a
// panel or pop-up, a scripted step of a tool) or an ad covers the game.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <string>

namespace zb {
class ClipPlayer;
class Registry;
} // namespace zb

class TouchReaction : public zb::Component {
public:
    // The pose played (a ClipPlayer of this object, or of a part of it).
    zb::ClipPlayer* clip = nullptr;
    // Played through the sound manager at each answer.
    std::string sound;
    // The area a touch answers in, in the object's local units about its
    // origin plus `offset`; zero: its collider's box, else its sprite's.
    zb::Vec2 size{0, 0};
    zb::Vec2 offset{0, 0};
    // A tool or button: it answers only until it has first been usable (its
    // collider live), and each answer has the idle hint show the next step.
    bool notYet = false;
    // With `notYet`: drawn dimmed (grey) until it first wakes.
    bool asleepUntilLive = false;

    // Answers so far, in this scene.
    int answers() const { return answers_; }
    bool awake() const { return woke_; }

    void Start() override;
    void Update() override;
    void WriteState(nlohmann::json& state) const override;
    static void Register(zb::Registry& registry);

private:
    bool Contains(zb::Vec3 worldPoint) const;
    bool Blocked();
    void Look(bool asleep);

    int answers_ = 0;
    bool woke_ = false;
    zb::Color awakeColor_{1, 1, 1, 1};
};
