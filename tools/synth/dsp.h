#pragma once
// Small signal-processing pieces for the renderer: a seeded noise source, an
// envelope, band-limited edges and a state-variable filter.
#include <cmath>
#include <cstdint>

#include "tools/synth/sound_event.h"

namespace zb::synth {

constexpr double kTwoPi = 6.283185307179586476925;

// xorshift32: tiny, and the same numbers on every platform, unlike the
// distributions of <random>.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : state_(seed == 0 ? 1 : seed) {}
    // Uniform in [-1, 1).
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

// Level of the envelope `t` seconds after the sound starts, for a sound held
// for `held` seconds. The attack is an S-curve, leaving silence and reaching
// full level with zero slope, so a note swells in instead of starting with a
// corner. Decay and release fall fast then slow, as struck and plucked
// things do, and end with zero slope so nothing clicks.
inline double EnvelopeLevel(const Envelope& e, double held, double t) {
    auto holding = [&e](double at) {
        if (at < e.attack) {
            const double x = at / e.attack;
            return x * x * (3 - 2 * x);
        }
        if (at < e.attack + e.decay) {
            const double left = 1 - (at - e.attack) / e.decay;
            return e.sustain + (1 - e.sustain) * left * left;
        }
        return e.sustain;
    };
    if (t < held) return holding(t);
    if (t >= held + e.release) return 0;
    const double left = 1 - (t - held) / e.release;
    return holding(held) * left * left;
}

// Correction that rounds off a step in a wave at phase 0, spread over one
// sample either side; keeps square and saw waves from aliasing harshly.
inline double PolyBlep(double phase, double dt) {
    if (phase < dt) {
        const double x = phase / dt;
        return x + x - x * x - 1;
    }
    if (phase > 1 - dt) {
        const double x = (phase - 1) / dt;
        return x * x + x + x + 1;
    }
    return 0;
}

// Topology-preserving state-variable filter (trapezoidal integration): stays
// stable while its cutoff sweeps every sample.
class StateVariableFilter {
public:
    double Process(Filter kind, double in, double cutoff, double q, int sampleRate) {
        const double g = std::tan(kTwoPi / 2 * cutoff / sampleRate);
        const double k = 1 / q;
        const double a1 = 1 / (1 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (kind) {
        case Filter::LowPass:
            return v2;
        case Filter::HighPass:
            return in - k * v1 - v2;
        case Filter::BandPass:
            return k * v1; // unity gain at the centre whatever the q
        case Filter::None:
            break;
        }
        return in;
    }

private:
    double ic1_ = 0;
    double ic2_ = 0;
};

} // namespace zb::synth
