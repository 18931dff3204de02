// The game's own recipes, measured as a child would hear them: each clip as
// long as its use needs, loud enough to hear and never clipped, warm rather
// than bright, and free of clicks at every note's start and end and at a
// loop's seam. Needs ZB_SOUND_RECIPES_DIR, the folder of the recipes.
#include "synth/clip_measures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/synth/recipe_parser.h"
#include "tools/synth/renderer.h"

#ifndef ZB_SOUND_RECIPES_DIR
#error "compile with -DZB_SOUND_RECIPES_DIR=\"<repo>/content/sounds\" (CMake: ZB_SOUND_RECIPES_DIR)"
#endif

namespace zb::synth {
namespace {

using zbtest::clip::Around;

struct Clip {
    const char* name;
    // Effects: their exact length. Play never restarts an effect that is
    // still playing, so how often a repeated step is heard (the plier's
    // pulls, the pin's scrapes) follows from it, and replays rely on that.
    // Loops: the shortest they may be.
    double seconds;
    bool loops;
    double maxShareAbove6k; // of the clip's energy
};

constexpr Clip kClips[] = {
    {"menu_music", 30, true, 0.03},       {"game_music", 30, true, 0.03},
    {"click", 0.029, false, 0.05},        {"playbtn", 0.33, false, 0.05},
    {"select_level", 0.9, false, 0.05},   {"animal_grown", 0.91, false, 0.05},
    {"tooth_brush", 1, true, 0.05},       {"hold_releasing", 0.24, false, 0.05},
    {"task_complete", 0.96, false, 0.03}, {"plier", 0.5, false, 0.03},
    {"germs", 0.4, false, 0.05},          {"anything_place", 0.26, false, 0.05},
    {"back_swipe", 0.4, false, 0.05},     {"giggle", 0.6, false, 0.03},
    {"room_boing", 0.5, false, 0.03},     {"not_yet", 0.42, false, 0.03},
};

TEST(SoundClips, EachClipIsSoftWarmAndAsLongAsItsUseNeeds) {
    for (const Clip& clip : kClips) {
        SCOPED_TRACE(clip.name);
        std::string error;
        const auto recipe =
            LoadRecipe(std::string(ZB_SOUND_RECIPES_DIR) + "/" + clip.name + ".txt", &error);
        ASSERT_TRUE(recipe) << error;
        const auto samples = Render(*recipe, &error);
        ASSERT_TRUE(samples) << error;
        const std::vector<int16_t>& s = *samples;
        const int rate = recipe->sampleRate;

        const double seconds = static_cast<double>(s.size()) / rate;
        EXPECT_EQ(recipe->loop, clip.loops);
        if (clip.loops)
            EXPECT_GE(seconds, clip.seconds);
        else
            EXPECT_NEAR(seconds, clip.seconds, 0.5 / rate);

        const double peak = zbtest::clip::Peak(s);
        EXPECT_GE(peak, 0.5) << "quieter than -6 dBFS";
        EXPECT_LT(peak, 32767 / 32768.0) << "clipped";

        const double bright = zbtest::clip::ShareAbove(s, rate, 6000, clip.loops);
        EXPECT_LT(bright, clip.maxShareAbove6k) << "energy above 6 kHz";

        // Played once, from silence into silence: no click anywhere, a loop's
        // first start included.
        auto clicks = zbtest::clip::Clicks(s, rate, Around::Silence);
        if (clip.loops) {
            // A loop's end is heard only when it is stopped; its first start
            // and its seam are what count.
            std::vector<double> starts;
            for (double t : clicks)
                if (t < seconds / 2) starts.push_back(t);
            clicks = starts;
            for (double t : zbtest::clip::Clicks(s, rate, Around::Loop))
                clicks.push_back(t);
            EXPECT_LE(zbtest::clip::SeamJump(s, rate), 1.0) << "the loop's seam is a step";
            // Nor a hole: the music goes on across it as loud as before.
            EXPECT_LE(zbtest::clip::SeamDip(s, rate), 1.0) << "the music fades at its seam";
            // The first beat starts on sample 0: no lead-in before it.
            double early = 0;
            for (size_t i = 0; i < static_cast<size_t>(rate / 20) && i < s.size(); ++i)
                early = std::max(early, std::abs(s[i]) / 32768.0);
            EXPECT_GE(early, peak / 10) << "silent for the first 50 ms";
        }
        std::string at;
        for (size_t i = 0; i < clicks.size() && i < 8; ++i)
            at += " " + std::to_string(clicks[i]);
        EXPECT_TRUE(clicks.empty()) << clicks.size() << " clicks, at (s):" << at;

        std::printf("%-15s %6.3f s  peak %5.1f dBFS  above 6 kHz %6.3f %%  clicks %zu", clip.name,
                    seconds, 20 * std::log10(peak), 100 * bright, clicks.size());
        if (clip.loops) std::printf("  seam dip %4.1f dB", zbtest::clip::SeamDip(s, rate));
        std::printf("\n");
    }
}

} // namespace
} // namespace zb::synth
