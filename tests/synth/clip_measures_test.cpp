// The clip measures tell a click from a soft start, a bright clip from a warm
// one and a broken loop seam from a smooth one, on small rendered fixtures.
#include "synth/clip_measures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/synth/recipe_parser.h"
#include "tools/synth/renderer.h"

namespace zbtest::clip {
namespace {

// Puts a peak line ahead of each fixture so that all share one level. A recipe that fails to parse
// or render is reported and comes back as an empty clip, so callers carry on.
std::vector<int16_t> Render(const std::string& text) {
    std::string error;
    const auto recipe = zb::synth::ParseRecipe("peak 0.8\n" + text, "fixture.txt", &error);
    EXPECT_TRUE(recipe) << error;
    if (!recipe) return {};
    const auto samples = zb::synth::Render(*recipe, &error);
    EXPECT_TRUE(samples) << error;
    return samples.value_or(std::vector<int16_t>{});
}

TEST(ClipMeasures, ClicksAreFastEdgesNotBrightOrBuzzySounds) {
    struct Case {
        const char* what;
        const char* recipe;
        size_t clicks;
    };
    // Cases come in pairs where only the attack differs, so that pitch and brightness cannot
    // explain the result. The three-note case has to stay at index 5, as it is rendered again by
    // that index after the loop.
    const Case cases[] = {
        {"bright bell struck in 1 ms",
         "tone freq=C6 fm=3.5,1.4 attack=1ms decay=0.5 sustain=0 dur=0.5", 1},
        {"the same bell rising in 8 ms",
         "tone freq=C6 fm=3.5,1.4 attack=8ms decay=0.5 sustain=0 dur=0.5", 0},
        {"noise struck in 1 ms", "tone wave=noise attack=1ms dur=0.2 release=30ms", 1},
        {"noise swelling and fading", "tone wave=noise attack=20ms dur=0.2 release=30ms", 0},
        {"a buzzy saw, softly started",
         "tone wave=saw freq=440 attack=10ms dur=0.3 release=50ms lowpass=3000", 0},
        {"three soft notes, the last one struck",
         "tone freq=E5 attack=10ms dur=0.1 repeat=2 every=0.15\n"
         "tone freq=G5 fm=2,2 attack=1ms at=0.3 dur=0.1",
         1},
    };
    for (const auto& c : cases) {
        const auto s = Render(c.recipe);
        const auto clicks = Clicks(s, 44100, Around::Silence);
        EXPECT_EQ(clicks.size(), c.clicks) << c.what;
    }
    // Where: at the start of the struck note, 0.3 s in.
    const auto late = Clicks(Render(cases[5].recipe), 44100, Around::Silence);
    // Stops the test before late[0] would read an empty list.
    ASSERT_EQ(late.size(), 1u);
    EXPECT_NEAR(late[0], 0.3, 0.003);
}

TEST(ClipMeasures, ASeamThatCutsAWaveIsCaughtAWrappedLoopIsNot) {
    // The tone already fills the 0.5 s length, so its release has to wrap into the start of the
    // loop.
    const auto loop = Render("length 0.5\nloop\ntone freq=441 fm=2,3 dur=0.5 release=0.1 vol=0.5\n"
                             "tone wave=noise lowpass=800 attack=0.2 dur=0.1 release=0.2 vol=0.3");
    EXPECT_LE(SeamJump(loop, 44100), 1.0);
    EXPECT_TRUE(Clicks(loop, 44100, Around::Loop).empty());

    // A steady tone cut at two points that do not meet.
    const auto tone = Render("tone freq=1234 dur=0.5");
    // Starts 0.1 s in, past the tone's own onset. The 8000 samples hold 1234 * 8000 / 44100 =
    // 223.86 cycles, not a whole number, so the end does not meet the start.
    const std::vector<int16_t> cut(tone.begin() + 4410, tone.begin() + 4410 + 8000);
    EXPECT_GT(SeamJump(cut, 44100), 1.0);
    const auto clicks = Clicks(cut, 44100, Around::Loop);
    ASSERT_FALSE(clicks.empty());
    // Clicks come in time order, and the scan also covers the seam at the clip's end, about 0.18 s
    // in, so only the first entry is compared with 0.
    EXPECT_NEAR(clicks.front(), 0.0, 0.003);
}

TEST(ClipMeasures, PeakAndBrightness) {
    // One tone lies below the 6000 Hz limit and the added one above it at equal strength, so the
    // share should go from almost 0 to one half.
    const auto warm = Render("tone freq=1000 dur=0.5");
    const auto half = Render("tone freq=1000 dur=0.5\ntone freq=8000 dur=0.5");
    // The 0.8 comes from the peak line that Render adds.
    EXPECT_NEAR(Peak(warm), 0.8, 0.001);
    EXPECT_LT(ShareAbove(warm, 44100, 6000, false), 0.001);
    EXPECT_NEAR(ShareAbove(half, 44100, 6000, false), 0.5, 0.02);
    // Steady tones should give the same share whether the frames at the edges see silence or the
    // loop running on.
    EXPECT_NEAR(ShareAbove(half, 44100, 6000, true), 0.5, 0.02);
}

} // namespace
} // namespace zbtest::clip
