/*
 * Turns elapsed time into a pose for drawing. AdvanceVisual adds dt to phase_, and Current hands
 * that phase to EvaluatePose, which shapes one sine wave into an offset, rotation, scale or alpha.
 * An Animator's phase keeps running, while a ClipPlayer's moves only during a play.
 */
#include "platform/render/animator.h"

#include <cmath>

namespace zb {

Pose EvaluatePose(PoseKind kind, float phase, float amount, float speed) {
    Pose p;
    float s = std::sin(phase * speed * 2 * kPi);
    switch (kind) {
    case PoseKind::None:
        break;
    case PoseKind::Bob:
        p.offset.y = 0.08f * amount * s;
        break;
    case PoseKind::Pulse:
        // Shifts the wave from -1..1 to 0..1, so at amount 1 the scale runs from 1 to 1.08 and
        // never shrinks the picture.
        p.scale = 1 + 0.08f * amount * (0.5f + 0.5f * s);
        break;
    case PoseKind::Wiggle:
        p.rotation = 6 * amount * s;
        break;
    case PoseKind::Blink:
        // Capping amount at 1 keeps alpha from rising above 1.
        p.alpha = 0.55f + 0.45f * (0.5f + 0.5f * s) * (amount > 1 ? 1 : amount);
        break;
    case PoseKind::Sway:
        p.offset.x = 0.08f * amount * s;
        break;
    case PoseKind::Appear:
        break; // seen as it is while playing; hidden otherwise (ClipPlayer)
    }
    return p;
}

Pose Animator::Current() const {
    return isActiveAndEnabled() ? EvaluatePose(pose, phase_, amount, speed) : Pose{};
}

void Animator::AdvanceVisual(double dt) {
    phase_ += static_cast<float>(dt);
    if (phase_ > 3600) phase_ -= 3600;
}

void ClipPlayer::Start() {
    if (playAutomatically) Play();
}

void ClipPlayer::Play() {
    playing_ = true;
    phase_ = 0;
}

void ClipPlayer::Stop() {
    playing_ = false;
    phase_ = 0;
}

Pose ClipPlayer::Current() const {
    if (playing_) return EvaluatePose(pose, phase_, amount, speed);
    Pose rest;
    if (pose == PoseKind::Appear) rest.alpha = 0;
    return rest;
}

void ClipPlayer::AdvanceVisual(double dt) {
    if (!playing_) return;
    phase_ += static_cast<float>(dt);
    if (phase_ >= duration) {
        // Looping keeps the overshoot: with duration 1, a phase of 1.05 becomes 0.05. The fallback
        // of 1 avoids fmod by zero, which gives NaN.
        if (loop)
            phase_ = std::fmod(phase_, duration > 0 ? duration : 1.0f);
        else
            playing_ = false;
    }
}

} // namespace zb
