#pragma once
// Visual-only animation. An Animator loops an idle pose while enabled; a
// ClipPlayer plays a pose once (or looped) when told to. Both only add an
// offset at draw time: they never move the transform that gameplay and
// colliders read.
//
// Appear is a ClipPlayer's pose for a picture laid over another (a face's
// expression over its eyes): the object and everything under it are seen
// only while the clip plays.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace zb {

enum class PoseKind { None, Bob, Pulse, Wiggle, Blink, Sway, Appear };

struct Pose {
    Vec3 offset{};
    float rotation = 0;
    float scale = 1;
    float alpha = 1;
};

// The pose of `kind` at `phase` seconds into its cycle.
Pose EvaluatePose(PoseKind kind, float phase, float amount, float speed);

class Animator : public Component {
public:
    PoseKind pose = PoseKind::Bob;
    float amount = 1; // strength multiplier
    float speed = 1;  // cycles per second
    Pose Current() const;
    void AdvanceVisual(double dt) override;

private:
    float phase_ = 0;
};

class ClipPlayer : public Component {
public:
    PoseKind pose = PoseKind::Pulse;
    float amount = 1;
    float speed = 1;
    float duration = 1; // seconds of one play
    bool loop = false;
    bool playAutomatically = false;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    Pose Current() const;
    void AdvanceVisual(double dt) override;
    void Start() override;

private:
    bool playing_ = false;
    float phase_ = 0;
};

} // namespace zb
