#pragma once
// The master output's soft limiter: whatever the sounds of the moment add up
// to, what reaches the speaker stays at or below `ceiling`, under full
// scale. Quiet passages pass untouched; a loud moment is turned down at once
// (no sample ever goes over) and let up again smoothly over about `release`
// seconds, so the mix dips rather than clips.
#include <cstddef>

namespace zb {

class Limiter {
public:
    // Interleaved frames of `channels` samples at `rate` frames a second.
    Limiter(int rate, int channels, float ceiling = 0.89f, float release = 0.25f);

    // Limits `frames` frames in place.
    void Process(float* samples, size_t frames);
    // The gain applied to the last frame (1: untouched).
    float gain() const { return gain_; }
    float ceiling() const { return ceiling_; }
    int channels() const { return channels_; }

private:
    int channels_;
    float ceiling_;
    float recover_; // share of the way back to unity gained per frame
    float gain_ = 1;
};

} // namespace zb
