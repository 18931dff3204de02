// The game's own recipes: each renders to a clip of the length its use
// needs, loud enough to hear, never clipped, and free of clicks at its ends.
// Needs ZB_SOUND_RECIPES_DIR, the folder of the recipes (content/sounds).
#include <gtest/gtest.h>

#include <algorithm>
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

struct Clip {
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool loops;
};

// Lengths follow what plays them: a tap, a short reply, a loop under play.
constexpr Clip kClips[] = {
    {"menu_music", 8, 16, true},        {"game_music", 8, 16, true},
    {"click", 0.01, 0.15, false},       {"playbtn", 0.15, 0.6, false},
    {"select_level", 0.3, 0.99, false}, {"animal_grown", 0.7, 1.3, false},
    {"tooth_brush", 0.7, 1.3, true},    {"hold_releasing", 0.15, 0.5, false},
    {"task_complete", 0.7, 1.3, false}, {"plier", 0.35, 0.7, false},
    {"germs", 0.25, 0.6, false},        {"anything_place", 0.15, 0.45, false},
    {"back_swipe", 0.25, 0.6, false},
};

TEST(SoundClips, EachRecipeRendersAUsableClip) {
    for (const Clip& clip : kClips) {
        SCOPED_TRACE(clip.name);
        std::string error;
        const auto recipe =
            LoadRecipe(std::string(ZB_SOUND_RECIPES_DIR) + "/" + clip.name + ".txt", &error);
        ASSERT_TRUE(recipe) << error;
        const auto samples = Render(*recipe, &error);
        ASSERT_TRUE(samples) << error;
        ASSERT_GT(samples->size(), 2u);
        const std::vector<int16_t>& s = *samples;

        const double seconds = static_cast<double>(s.size()) / recipe->sampleRate;
        EXPECT_GE(seconds, clip.minSeconds);
        EXPECT_LE(seconds, clip.maxSeconds);
        EXPECT_EQ(recipe->loop, clip.loops);

        int peak = 0;
        for (int16_t v : s)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GE(peak, 32767 / 2) << "quieter than -6 dBFS";
        EXPECT_LT(peak, 32767) << "clipped";

        if (clip.loops) {
            // The step across the loop point is no bigger than the steps
            // found elsewhere in the clip.
            int largestStep = 0;
            for (size_t i = 1; i < s.size(); ++i)
                largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
            EXPECT_LE(std::abs(s.front() - s.back()), largestStep);
        } else {
            EXPECT_LE(std::abs(s.front()), 300) << "starts with a click";
            EXPECT_LE(std::abs(s.back()), 300) << "stops with a click";
        }
    }
}

} // namespace
} // namespace zb::synth
