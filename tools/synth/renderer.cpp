/*
 * Renders a recipe by adding its events, sample by sample, into one shared buffer of doubles, then
 * finishing that buffer as a whole. RenderEvent grows the buffer as needed, so overlapping sounds
 * simply sum and nothing is limited along the way. Render then wraps or cuts the tail, measures
 * the peak and converts to 16 bits. The peak has to be measured after the tail is handled, because
 * wrapping can raise it and cutting can lower it.
 */
#include "tools/synth/renderer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/synth/dsp.h"

namespace zb::synth {
namespace {

// Shortest attack and release: anything quicker is a click, never a sound.
constexpr double kMinRamp = 0.001;
// A clip cut short by its length fades out over this time.
constexpr double kEndFade = 0.005;

double Oscillator(const SoundEvent& e, double phase, double dt, double modPhase, double level) {
    switch (e.wave) {
    case Wave::Sine:
        // The modulation depth follows the envelope level, so the timbre becomes plainer as the
        // note fades.
        return std::sin(kTwoPi * phase + e.fmIndex * level * std::sin(kTwoPi * modPhase));
    case Wave::Square: {
        double v = phase < e.duty ? 1 : -1;
        v += PolyBlep(phase, dt);
        // The shifted phase is 0 where phase equals duty, which puts this correction on the
        // falling edge.
        v -= PolyBlep(std::fmod(phase + 1 - e.duty, 1.0), dt);
        return v - (2 * e.duty - 1); // a narrow pulse would otherwise carry an offset
    }
    // Starts at 0 like the sine, peaks at phase 0.25, and reaches -1 at 0.75.
    case Wave::Triangle:
        if (phase < 0.25) return 4 * phase;
        if (phase < 0.75) return 2 - 4 * phase;
        return 4 * phase - 4;
    case Wave::Saw:
        return 2 * phase - 1 - PolyBlep(phase, dt);
    case Wave::Noise:
        break;
    }
    return 0;
}

void RenderEvent(const SoundEvent& e, int rate, std::vector<double>& mix) {
    Envelope env = e.envelope;
    env.attack = std::max(env.attack, kMinRamp);
    env.release = std::max(env.release, kMinRamp);
    const auto first = static_cast<size_t>(std::llround(e.start * rate));
    // The small margin keeps 0.3 s * 44100 from rounding up to an extra sample.
    const auto count = static_cast<size_t>(std::ceil((e.length + env.release) * rate - 1e-6));
    if (mix.size() < first + count) mix.resize(first + count, 0.0);

    NoiseSource noise(e.seed);
    // A separate stream for jitter, so its draws don't use up values from the noise stream.
    NoiseSource wobble(e.seed ^ 0x5BD1E995u);
    StateVariableFilter filter;
    double phase = 0;
    double modPhase = 0;
    double jitter = 1;
    double noiseFrom = 0;
    double noiseTo = noise.Next();
    // Just under half the sample rate: 21609 Hz at 44100.
    const double maxCutoff = 0.49 * rate;

    for (size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / rate;
        const double sweep = std::min(t / e.glide, 1.0);
        const double level = EnvelopeLevel(env, e.length, t);

        // The sweep is even in pitch, not in Hz: from 220 to 880 the halfway point is 440. The
        // test for 0 also avoids a division by zero.
        double freq = e.freq > 0 ? e.freq * std::pow(e.freqTo / e.freq, sweep) : 0;
        if (e.vibratoDepth > 0)
            freq *= std::pow(2.0, e.vibratoDepth / 12 * std::sin(kTwoPi * e.vibratoRate * t));
        freq *= jitter;
        const double dt = freq / rate;

        double value = 0;
        if (e.wave == Wave::Noise) {
            if (freq <= 0) {
                value = noise.Next();
            } else {
                // Glides in a straight line between two random values, one cycle per step, so a
                // lower freq gives a duller noise.
                value = noiseFrom + (noiseTo - noiseFrom) * phase;
            }
        } else {
            value = Oscillator(e, phase, dt, modPhase, level);
        }

        phase += dt;
        modPhase += dt * e.fmRatio;
        modPhase -= std::floor(modPhase);
        // Noise targets and jitter change only when a cycle ends, so jitter holds still within a
        // cycle. floor also copes with a step longer than one cycle.
        if (phase >= 1) {
            phase -= std::floor(phase);
            noiseFrom = noiseTo;
            noiseTo = noise.Next();
            if (e.jitter > 0) jitter = 1 + e.jitter * wobble.Next();
        }

        if (e.filter != Filter::None) {
            const double cutoff =
                std::clamp(e.cutoff * std::pow(e.cutoffTo / e.cutoff, sweep), 20.0, maxCutoff);
            value = filter.Process(e.filter, value, cutoff, e.q, rate);
        }

        double gain = level * e.volume;
        // Gain starts at 1 and dips to 1 - depth: a depth of 0.4 swings between 1 and 0.6.
        if (e.tremoloDepth > 0)
            gain *= 1 - e.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * e.tremoloRate * t));
        mix[first + n] += value * gain;
    }
}

} // namespace

std::optional<std::vector<int16_t>> Render(const Recipe& recipe, std::string* error) {
    const int rate = recipe.sampleRate;
    std::vector<double> mix;
    for (const SoundEvent& e : recipe.events)
        RenderEvent(e, rate, mix);

    const size_t natural = mix.size();
    const size_t total =
        recipe.length > 0 ? static_cast<size_t>(std::llround(recipe.length * rate)) : natural;
    if (recipe.loop) {
        // Whatever still sounds past the end belongs to the start of the next
        // pass, so the loop point is as smooth as any other moment.
        for (size_t i = total; i < mix.size(); ++i)
            mix[i % total] += mix[i];
    } else if (natural > total) {
        // At 44100 this is 220 samples. The loop walks backwards from the last sample, which
        // becomes exactly 0.
        const auto fade = static_cast<size_t>(kEndFade * rate);
        for (size_t i = 0; i < fade && i < total; ++i)
            mix[total - 1 - i] *= static_cast<double>(i) / fade;
    }
    // Drops the tail that was wrapped or faded, or pads with silence when the recipe asks for more
    // than the events fill.
    mix.resize(total, 0.0);

    double peak = 0;
    for (double v : mix)
        peak = std::max(peak, std::abs(v));
    // Stopping here also keeps the division by peak below away from zero.
    if (peak < 1e-4) {
        if (error) *error = "the recipe renders silence";
        return std::nullopt;
    }
    const double scale = recipe.peak > 0 ? recipe.peak / peak : 1.0;
    if (peak * scale > 1.0) {
        std::ostringstream why;
        why << "the mix peaks at " << peak << ", above full scale; lower vol= or add a 'peak' line";
        if (error) *error = why.str();
        return std::nullopt;
    }

    std::vector<int16_t> samples(total);
    // The peak check above keeps each product within ±32767, so the cast to 16 bits can't
    // overflow.
    for (size_t i = 0; i < total; ++i)
        samples[i] = static_cast<int16_t>(std::lround(mix[i] * scale * 32767.0));
    return samples;
}

} // namespace zb::synth
