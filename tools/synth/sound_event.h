#pragma once
// What the recipe parser produces and the renderer consumes: every sound of a
// clip as one fully resolved event, with times in seconds and pitches in Hz.
#include <cstdint>
#include <vector>

namespace zb::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class Filter { None, LowPass, HighPass, BandPass };

struct Envelope {
    double attack = 0.005; // seconds from silence to full level
    double decay = 0;      // seconds from full level down to sustain
    double sustain = 1;    // level held until the note is let go, 0..1
    double release = 0.05; // seconds from the held level back to silence
};

struct SoundEvent {
    Wave wave = Wave::Sine;
    double start = 0;  // seconds from the start of the clip
    double length = 0; // seconds held; the release follows
    double freq = 0;   // Hz; for noise, how often a new random value is drawn (0: every sample)
    double freqTo = 0; // Hz reached after `glide` seconds (equal to freq: no sweep)
    double glide = 0;  // seconds the pitch and cutoff sweeps take
    double volume = 0.5;
    Envelope envelope;
    Filter filter = Filter::None;
    double cutoff = 0;
    double cutoffTo = 0;
    double q = 0.707;
    double vibratoRate = 0;  // Hz
    double vibratoDepth = 0; // semitones
    double tremoloRate = 0;  // Hz
    double tremoloDepth = 0; // 0..1
    double duty = 0.5;       // square waves
    double fmRatio = 0;      // sine waves: modulator frequency as a multiple of the note's
    double fmIndex = 0;      // modulation depth at full envelope level
    double jitter = 0;       // random pitch change per cycle, as a fraction
    uint32_t seed = 0;       // noise and jitter
};

struct Recipe {
    int sampleRate = 44100;
    double length = 0; // seconds; 0 means "until the last sound has faded"
    bool loop = false; // sound past the end wraps to the start, so the loop is seamless
    double peak = 0;   // when non-zero, the mix is scaled so its peak is this level
    std::vector<SoundEvent> events;
};

} // namespace zb::synth
