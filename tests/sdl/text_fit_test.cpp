// Fitting a label into its box with the font it is drawn with: wrapped at
// words, shrunk only as far as it must be, and drawn exactly as measured.
#ifdef ZB_HAVE_SDL
#include "platform/backends/sdl/font_lookup.h"
#include "platform/backends/sdl/text_cache.h"
#include "platform/backends/sdl/text_fit.h"
#include "platform/services/log.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Follows std::getline: a separator at the very end adds no empty part, while one in the middle
// does. "one\n\ntwo" split at '\n' gives "one", "", "two", and an empty string gives no parts.
std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, by))
        out.push_back(part);
    return out;
}

// The words, whatever separates them.
std::vector<std::string> Words(std::string s) {
    // Changes only the by-value copy, so that one split at spaces handles both kinds of separator.
    for (char& ch : s)
        if (ch == '\n') ch = ' ';
    std::vector<std::string> out;
    // Neighbouring separators leave empty parts, which are dropped: "one\n\ntwo" becomes "one",
    // "two". The strings can be moved out because the vector is a temporary that lives until the
    // loop ends.
    for (std::string& w : Split(s, ' '))
        if (!w.empty()) out.push_back(std::move(w));
    return out;
}

class TextFitterTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test goes on with an empty font
    // path.
    void SetUp() override {
        std::string error;
        font = zb::sdl::FindFont(ZB_CONTENT_DIR, error);
        ASSERT_FALSE(font.empty()) << error;
    }
    std::string font;
};

TEST_F(TextFitterTest, LargestSizeThatFitsWrappedAtWordsAndDrawnAsMeasured) {
    struct Case {
        const char* name;
        std::string text;
        int pixels, w, h;
        int lines; // -1: any
        bool shrinks;
    };
    const std::string question = "Do you want to leave the game?";
    // In the last case the 40 letters have the one at index 5 replaced by a space. That leaves
    // words of 5 and 34 letters, so the text needs shrinking for its long word as well as
    // wrapping.
    for (const Case& c : {
             Case{"fits as it is", "Rate", 32, 200, 50, 1, false},
             Case{"wraps instead of shrinking", question, 44, 480, 120, 2, false},
             Case{"shrinks when two lines are too tall", question, 44, 480, 60, 1, true},
             Case{"a long word shrinks, never breaks", "Zunderbay", 44, 120, 60, 1, true},
             Case{"a tiny window keeps its tiny size", "Rate", 4, 20, 8, 1, false},
             Case{"line breaks of its own are kept", "one\ntwo", 26, 400, 200, 2, false},
             Case{"a blank line between paragraphs", "one\n\ntwo", 26, 400, 200, 3, false},
             Case{"a long text fills the box",
                  std::string(40, 'a').replace(5, 1, " ") + " and more words here and there", 40,
                  300, 200, -1, true},
         }) {
        SCOPED_TRACE(c.name);
        // A fitter of its own for each case, so no result can depend on the sizes or texts tried
        // before it.
        zb::sdl::TextFitter fitter(font);
        zb::sdl::TextFit fit = fitter.Fit(c.text, c.pixels, c.w, c.h);
        EXPECT_TRUE(fit.fits);
        EXPECT_LE(fit.width, c.w);
        EXPECT_LE(fit.height, c.h);
        if (c.shrinks) {
            // Proves that the size is the largest possible by asking again from just above it. If
            // 44 shrank to 30, a request for 31 must come back as 30 too; an answer of 31 would
            // mean that the first search went too far down.
            EXPECT_LT(fit.pixels, c.pixels);
            // One pixel larger would not fit: it shrank no further than it must.
            zb::sdl::TextFit larger = fitter.Fit(c.text, fit.pixels + 1, c.w, c.h);
            EXPECT_EQ(larger.pixels, fit.pixels) << "fits at " << fit.pixels + 1 << " too";
        } else {
            EXPECT_EQ(fit.pixels, c.pixels);
        }
        // The fitted text carries its line breaks as '\n'. Split keeps the empty middle line, so
        // the blank line between paragraphs counts and that case gives 3.
        std::vector<std::string> lines = Split(fit.lines, '\n');
        if (c.lines >= 0) {
            EXPECT_EQ(static_cast<int>(lines.size()), c.lines) << fit.lines;
        }
        // The same words in the same order: only spaces became line breaks.
        EXPECT_EQ(Words(fit.lines), Words(c.text));
        // The caller owns the surface and frees it at the end of the pass. The assertion has to
        // stop the test on null, since the size checks read through the pointer.
        SDL_Surface* drawn = fitter.Render(fit);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->w, fit.width) << "drawn as wide as measured";
        EXPECT_EQ(drawn->h, fit.height) << "drawn as tall as measured";
        SDL_FreeSurface(drawn);
    }
}

TEST_F(TextFitterTest, ALabelThatCannotFitIsDrawnSmallestAndReportedOnce) {
    zb::sdl::TextFitter fitter(font);
    // One word has no space to wrap at, so shrinking is the only way out, and it stops at
    // kMinPixels. The result is still usable: the word stays whole and only the flag tells that it
    // overflows.
    zb::sdl::TextFit fit = fitter.Fit("Unfittable", 40, 20, 10);
    EXPECT_FALSE(fit.fits);
    EXPECT_EQ(fit.pixels, zb::sdl::TextFitter::kMinPixels);
    EXPECT_EQ(fit.lines, "Unfittable");

    // A software renderer draws into a plain surface, so the test opens no window. The surface
    // must outlive the renderer, hence the order of the two calls at the end.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer);
    {
        // The inner block ends the cache's life before the renderer it was given is destroyed.
        zb::Log log;
        zb::sdl::TextCache cache(renderer, font);
        // The widths differ, so the second request is not a mere repeat of the first, yet it must
        // add no log line. Both still get something to draw.
        for (int box : {20, 21}) // two boxes, one report
            EXPECT_TRUE(cache.Get("Unfittable", 40, box, 10, log));
        ASSERT_EQ(log.lines().size(), 1u);
        // The message names width 20, the box of the first request.
        EXPECT_EQ(log.lines()[0].text, "Text \"Unfittable\" does not fit its box of 20x10 pixels");
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// Uses no fixture, because the fixture demands a font that can be found.
TEST(TextFitter, WithoutItsFontFitsNothingAndSaysWhy) {
    zb::sdl::TextFitter fitter("/nonexistent/font.ttf");
    EXPECT_FALSE(fitter.ready());
    EXPECT_NE(fitter.error().find("/nonexistent/font.ttf"), std::string::npos) << fitter.error();
    // Size 0 sets a missing font apart from a label that is too big, which gets kMinPixels.
    EXPECT_EQ(fitter.Fit("Rate", 32, 200, 50).pixels, 0);
}

} // namespace
#endif
