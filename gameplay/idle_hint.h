#pragma once
// The idle hint: when the child has not touched the screen for `after`
// seconds while the scene waits for them, a hand shows the next action (it
// presses the live tool, travels along the drag to its target and lifts, or
// taps the button to tap) and shows it again every `every` seconds until the
// next touch. In the treatment the next action is said by the phase's row of
// the treatment's table (panda_tools.h); elsewhere (the selection) it is a
// tap on the first of `tapTargets` shown (the patient shown).
//
// It is a visual layer only: it moves and shows its hand and nothing else,
// plays no sound, reports nothing, draws no random number, and has no
// collider, so no press can land on it. It hides at the first press and never
// shows while the settings panel, a pop-up, an ad or the focus frame of key
// play (which already shows what comes next) is there.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <optional>
#include <vector>

namespace zb {
class Object;
class Registry;
} // namespace zb

class IdleHint : public zb::Component {
public:
    // The hand: a world sprite or an interface image, its fingertip at the
    // top middle of its picture.
    zb::Object* hand = nullptr;
    float after = 4;
    float every = 6;
    // Outside the treatment: the objects a tap may be shown on, in order.
    std::vector<zb::Object*> tapTargets;

    // The action to show, in screen pixels: a drag from `from` to `to`, or a
    // tap on `from`.
    struct Action {
        bool tap = false;
        zb::Vec2 from, to;
    };
    // What the hint would show now, if anything waits for the child.
    std::optional<Action> NextAction();
    // Shows the next step as soon as the finger has lifted, without the
    // wait: the child touched something that is not ready yet.
    void ShowNextStepSoon() { soon_ = true; }

    void Start() override;
    void Update() override;
    static void Register(zb::Registry& registry);

private:
    // Places the hand for `t` seconds into a showing of `action`; false once
    // the showing is over.
    bool Show(const Action& action, double t);
    void Hide();
    bool Blocked();

    double idle_ = 0;
    bool soon_ = false;
    zb::Vec3 handScale_{1, 1, 1};
};
