#pragma once
// The patient's face: it blinks now and then, winces while a tooth is pulled
// or the medicine goes in, smiles with its eyes when a phase ends, opens its
// mouth wide while the inside of the mouth is shown, and smiles big when the
// treatment is over.
//
// It reads the treatment's table (panda_tools.h) through the controller and
// nothing else: a phase ends when the phase's row gives way to a later row of
// another phase, and a row says, with `winces`, when its work hurts. So a new
// phase needs nothing here. Each expression is a picture over the face with a
// ClipPlayer of pose Appear, seen only while it plays: the face is visual
// only. It moves, sounds, reports and changes nothing of the game, and draws
// its random numbers from the world's visual random.
#include "platform/core/component.h"
#include "platform/core/handle.h"

class PandaManager;
namespace zb {
class ClipPlayer;
class Registry;
} // namespace zb

class Face : public zb::Component {
public:
    // The expressions, each under the patient's body (null: not shown).
    zb::ClipPlayer* blink = nullptr;     // eyes shut for a moment
    zb::ClipPlayer* wince = nullptr;     // eyes squeezed shut, looped while it hurts
    zb::ClipPlayer* happy = nullptr;     // laughing eyes, once per phase ended
    zb::ClipPlayer* smile = nullptr;     // the big smile on the closed mouth, looped
    zb::ClipPlayer* mouthWide = nullptr; // the muzzle around the opened mouth, looped
    // Seconds between blinks, drawn afresh after each.
    float blinkAfterMin = 2;
    float blinkAfterMax = 5;

    void Start() override;
    void AdvanceVisual(double dt) override;
    static void Register(zb::Registry& registry);

private:
    zb::ComponentId manager_{};
    int rowSeen_ = -1;
    bool smiled_ = false;
    double untilBlink_ = 0;
};
