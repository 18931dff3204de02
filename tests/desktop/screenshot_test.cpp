// The screenshot command, with no display: each scene's picture holds its
// art inside the 85:48 view, and bars outside it, for windows of other shapes.
#include "support/run_game.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <set>

namespace {

struct Shot {
    int scene, frame, w, h;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in Shot's namespace;
// failures then show the scene and size, not raw bytes.
void PrintTo(const Shot& s, std::ostream* os) {
    *os << "scene " << s.scene << " frame " << s.frame << " at " << s.w << "x" << s.h;
}

// Reads four bytes a pixel, so the surface must be in a 32-bit format. Alpha is dropped, so black
// is 0 whatever its opacity.
uint32_t RGB(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b;
    const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
    SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], s->format, &r, &g, &b);
    return (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
}

class SceneScreenshot : public ::testing::TestWithParam<Shot> {};

TEST_P(SceneScreenshot, ArtInsideTheViewAndBarsOutside) {
    const Shot s = GetParam();
    zbtest::TempDir dir("shot" + std::to_string(s.scene));
    std::string png = dir / "shot.png";
    std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    ASSERT_EQ(zbtest::RunGame({"--scene", std::to_string(s.scene), "--screenshot", png, "--frame",
                               std::to_string(s.frame), "--size", size, "--data-dir", dir / "data",
                               "--offline"}, // no ad banner over the bars
                              dir / "log.txt"),
              0)
        << zbtest::ReadFile(dir / "log.txt");
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_TRUE(raw) << IMG_GetError();
    // A PNG may load in another layout, such as 24-bit, which RGB() would misread.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(img->w, s.w);
    ASSERT_EQ(img->h, s.h);

    const double aspect = 85.0 / 48.0;
    // The largest 85:48 view that fits. At 1000x800 the height would allow 1416.7, so the width
    // rules: 1000 x 564.7, with bars from y0 = 117 up. At 1200x500 the height rules: 885.4 wide,
    // with x0 = 157.
    double vw = s.w > s.h * aspect ? s.h * aspect : s.w, vh = vw / aspect;
    int x0 = static_cast<int>((s.w - vw) / 2), y0 = static_cast<int>((s.h - vh) / 2);
    int bars = 0, barPixels = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < s.h; y += 3)
        for (int x = 0; x < s.w; x += 3) {
            // Pixels within a step or two of the edge count as neither, since rounding may put
            // them on either side.
            bool inside = x > x0 + 1 && x < s.w - x0 - 2 && y > y0 + 1 && y < s.h - y0 - 2;
            bool outside = x < x0 - 1 || x > s.w - x0 || y < y0 - 1 || y > s.h - y0;
            if (inside) colours.insert(RGB(img, x, y));
            if (outside) {
                ++barPixels;
                bars += RGB(img, x, y) == 0;
            }
        }
    SDL_FreeSurface(img);
    // Also keeps the next check from passing with no bar pixels at all.
    EXPECT_GT(barPixels, 1000) << "the shape leaves bars";
    EXPECT_EQ(bars, barPixels) << "the bars are black";
    EXPECT_GT(colours.size(), 40u) << "the view holds the scene's art, not a blank frame";
}

// Two shapes are narrower than 85:48 and get bars above and below; 1200x500 and 1600x700 are wider
// and get them at the sides.
INSTANTIATE_TEST_SUITE_P(EachScene, SceneScreenshot,
                         ::testing::Values(Shot{0, 150, 1000, 800}, Shot{1, 60, 1200, 500},
                                           Shot{2, 90, 800, 800}, Shot{3, 240, 1600, 700}),
                         [](const auto& info) {
                             const Shot& s = info.param;
                             // Test names may hold only letters, digits and underscores, and must
                             // differ from each other.
                             return "Scene" + std::to_string(s.scene) + "_" + std::to_string(s.w) +
                                    "x" + std::to_string(s.h);
                         });

} // namespace
