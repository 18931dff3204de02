// The master output's limiter: quiet mixes pass untouched, a mix of any
// loudness never reaches full scale, and the gain comes back up smoothly
// once the loud moment has passed.
#include "platform/audio/limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Feeds synthetic stereo sound to zb::Limiter and checks the samples it rewrites in place as well
// as the gain it reports. Mix builds the input and Peak measures the result. One test runs a fresh
// limiter per case over whole mixes, while the other keeps one limiter across a loud and then a
// quiet stretch, since the gain carries over from call to call.
constexpr int kRate = 44100;

// Stereo frames of a sum of `voices` sines, each at `level`.
std::vector<float> Mix(int voices, float level, double seconds) {
    // Samples are interleaved, so the vector holds two floats per frame: one second gives 44100
    // frames and 88200 floats.
    std::vector<float> s(static_cast<size_t>(seconds * kRate) * 2);
    for (size_t f = 0; f < s.size() / 2; ++f) {
        double v = 0;
        for (int k = 0; k < voices; ++k)
            v += level * std::sin(2 * 3.14159265 * (220.0 * (k + 1) + 3 * k) * f / kRate + k);
        s[2 * f] = static_cast<float>(v);
        s[2 * f + 1] = static_cast<float>(-v);
    }
    return s;
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s)
        p = std::max(p, std::fabs(v));
    return p;
}

TEST(Limiter, NoMixReachesFullScaleAndAQuietOnePassesUntouched) {
    struct Case {
        int voices;
        float level;
        bool touched;
    };
    for (const Case c : {Case{1, 0.5f, false}, Case{2, 0.4f, false}, Case{3, 0.5f, true},
                         Case{8, 0.7f, true}, Case{40, 1.0f, true}}) {
        SCOPED_TRACE(std::to_string(c.voices) + " voices at " + std::to_string(c.level));
        std::vector<float> s = Mix(c.voices, c.level, 1);
        const std::vector<float> in = s;
        zb::Limiter limiter(kRate, 2);
        // In the blocks the mixer hands over.
        for (size_t at = 0; at < s.size(); at += 2048)
            limiter.Process(s.data() + at, std::min<size_t>(1024, (s.size() - at) / 2));
        EXPECT_LE(Peak(s), limiter.ceiling());
        EXPECT_LT(limiter.ceiling(), 1.0f);
        // The comparison is exact, so one changed sample counts as touched. Two voices at 0.4 can
        // sum to 0.8 at most and must come back bit for bit.
        EXPECT_EQ(s != in, c.touched);
    }
}

TEST(Limiter, TheGainComesBackSmoothlyAndBrokenSamplesAreSilent) {
    zb::Limiter limiter(kRate, 2, 0.89f, 0.25f);
    std::vector<float> loud = Mix(6, 0.8f, 0.2);
    limiter.Process(loud.data(), loud.size() / 2);
    const float down = limiter.gain();
    EXPECT_LT(down, 0.5f);
    std::vector<float> quiet = Mix(1, 0.1f, 1);
    float last = down, biggestStep = 0;
    for (size_t f = 0; f < quiet.size() / 2; ++f) {
        // One frame per call lets the gain be read after each frame, so a jump inside a block
        // cannot hide.
        limiter.Process(quiet.data() + 2 * f, 1);
        biggestStep = std::max(biggestStep, limiter.gain() - last);
        last = limiter.gain();
    }
    EXPECT_GT(last, 0.95f) << "back up within a second";
    EXPECT_LT(biggestStep, 0.001f) << "no jump in level";

    float broken[] = {std::numeric_limits<float>::quiet_NaN(), 0.2f,
                      std::numeric_limits<float>::infinity(), -0.3f};
    zb::Limiter fresh(kRate, 2);
    fresh.Process(broken, 2);
    for (float v : broken)
        EXPECT_TRUE(std::isfinite(v) && std::fabs(v) <= fresh.ceiling());
    // NaN and infinity must become exact zeros, not merely values under the ceiling.
    EXPECT_EQ(broken[0], 0);
    EXPECT_EQ(broken[2], 0);
}

} // namespace
