// Scaled and turned sprites on the software renderer: drawn in one pass
// into a copy of the box they cover (DrawPlaced) and blended 1:1. Quarter
// turns and mirrors move pixels exactly, edges neither darken nor leave the
// box, the picture is SDL's own turned and scaled drawing but for the
// filtering of edge pixels, and a copy is made once while its item is drawn
// the same way.
#include "platform/backends/sdl/placed_copies.h"
#include "platform/backends/sdl/placed_pixels.h"
#include "platform/backends/sdl/sprite_cache.h"
#include "platform/backends/sdl/surface_target.h"
#include "platform/services/log.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

using zb::sdl::PixelBox;
using zb::sdl::Placement;

// A 4 x 3 sprite of distinct opaque colours, one pixel see-through.
struct Tiny {
    std::vector<uint32_t> px;
    Tiny() {
        for (uint32_t i = 0; i < 12; ++i)
            px.push_back(0xff000000u | (i * 20) << 16 | (240 - i * 20) << 8 | (i * 7));
        px[5] = 0x80204060u;
    }
    zb::sdl::PixelsIn in() const { return {px.data(), 4, 4, 3, false}; }
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * 4 + x]; }
};

std::vector<uint32_t> Draw(const zb::sdl::PixelsIn& in, const Placement& p, const PixelBox& box,
                           uint32_t tint = 0xffffffffu) {
    std::vector<uint32_t> out(static_cast<size_t>(box.w) * box.h, 0xdeadbeefu);
    zb::sdl::DrawPlaced(in, p, tint, box, out.data(), box.w);
    return out;
}

TEST(PlacedPixels, QuarterTurnsAndMirrorsMoveEveryPixelExactly) {
    const Tiny s;
    // Centred on (10, 10): upright the sprite covers x 8..11, y 8.5..11.5;
    // turned a quarter, x 8.5..11.5, y 8..11. Each case: where source pixel
    // (x, y) lands.
    struct Case {
        const char* what;
        float cx, cy, angle;
        bool flipX, flipY;
        int (*tx)(int, int);
        int (*ty)(int, int);
    };
    const Case cases[] = {
        {"as drawn", 10, 10.5f, 0, false, false, [](int x, int) { return 8 + x; },
         [](int, int y) { return 9 + y; }},
        {"mirrored", 10, 10.5f, 0, true, false, [](int x, int) { return 11 - x; },
         [](int, int y) { return 9 + y; }},
        {"upside down", 10, 10.5f, 0, false, true, [](int x, int) { return 8 + x; },
         [](int, int y) { return 11 - y; }},
        {"half a turn", 10, 10.5f, 180, false, false, [](int x, int) { return 11 - x; },
         [](int, int y) { return 11 - y; }},
        {"a quarter clockwise", 10.5f, 10, 90, false, false, [](int, int y) { return 11 - y; },
         [](int x, int) { return 8 + x; }},
        {"a quarter back", 10.5f, 10, -90, false, false, [](int, int y) { return 9 + y; },
         [](int x, int) { return 11 - x; }},
    };
    const PixelBox box{6, 6, 8, 8};
    for (const Case& c : cases) {
        const auto out = Draw(s.in(), {c.cx, c.cy, 4, 3, c.angle, c.flipX, c.flipY}, box);
        std::vector<uint32_t> want(out.size(), 0);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 4; ++x)
                want[static_cast<size_t>(c.ty(x, y) - box.y) * box.w + (c.tx(x, y) - box.x)] =
                    s.at(x, y);
        EXPECT_EQ(out, want) << c.what;
    }
}

// A sprite of one colour on transparent pixels, enlarged, shrunk and turned:
// every pixel that shows anything shows that colour (the transparent pixels
// around it blend in as nothing, not as black), and nothing lands outside
// the box Covered gives.
TEST(PlacedPixels, EdgesKeepTheirColourAndStayInTheCoveredBox) {
    const int n = 12;
    std::vector<uint32_t> px(n * n, 0);
    for (int y = 3; y < 9; ++y)
        for (int x = 2; x < 10; ++x)
            px[static_cast<size_t>(y) * n + x] =
                (y == 3 || x == 2 ? 0x80000000u : 0xff000000u) | 0x3070b0u;
    const zb::sdl::PixelsIn in{px.data(), n, n, n, false};
    const Placement placements[] = {{40, 40, 30, 30, 0, false, false},
                                    {40, 40, 7, 9, 0, false, false},
                                    {40.3f, 39.6f, 25, 18, 33, false, true},
                                    {41, 38, 50, 50, -118, true, false}};
    for (const Placement& p : placements) {
        const PixelBox whole{0, 0, 80, 80};
        const PixelBox covered = zb::sdl::Covered(p, n, n, whole);
        const auto out = Draw(in, p, whole);
        int shown = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                const uint32_t v = out[static_cast<size_t>(y) * 80 + x];
                if (v == 0) continue;
                ++shown;
                EXPECT_EQ(v & 0xffffff, 0x3070b0u)
                    << "at " << x << "," << y << " angle " << p.angle;
                EXPECT_TRUE(x >= covered.x && x < covered.x + covered.w && y >= covered.y &&
                            y < covered.y + covered.h)
                    << x << "," << y << " outside the covered box, angle " << p.angle;
            }
        EXPECT_GT(shown, 10);
        // A box cut by the clip draws the same pixels where it is (within a
        // level: the steps along a row start elsewhere).
        const PixelBox part{covered.x + 3, covered.y + 2, covered.w / 2, covered.h / 2};
        const auto cut = Draw(in, p, part);
        for (int y = 0; y < part.h; ++y)
            for (int x = 0; x < part.w; ++x) {
                const uint32_t a = cut[static_cast<size_t>(y) * part.w + x];
                const uint32_t b = out[static_cast<size_t>(part.y + y) * 80 + part.x + x];
                ASSERT_LE(std::abs(static_cast<int>(a >> 24) - static_cast<int>(b >> 24)), 1);
                ASSERT_EQ(a & 0xffffff, b & 0xffffff);
            }
    }
    EXPECT_TRUE(zb::sdl::Covered({40, 40, 10, 10, 0, false, false}, n, n, {60, 0, 20, 80}).empty())
        << "clipped away";
}

TEST(PlacedPixels, TheTintMultipliesEveryChannel) {
    const Tiny s;
    const Placement p{10, 10.5f, 4, 3, 0, false, false};
    const PixelBox box{8, 9, 4, 3};
    const auto plain = Draw(s.in(), p, box);
    const auto tinted = Draw(s.in(), p, box, 0x80ff4040u);
    for (size_t i = 0; i < plain.size(); ++i) {
        const uint32_t a = plain[i], b = tinted[i];
        EXPECT_NEAR(static_cast<int>(b >> 24), static_cast<int>((a >> 24) * 64 / 255), 1);
        EXPECT_NEAR(static_cast<int>((b >> 16) & 255), static_cast<int>(((a >> 16) & 255) / 2), 1);
        EXPECT_EQ((b >> 8) & 255, (a >> 8) & 255);
        EXPECT_NEAR(static_cast<int>(b & 255), static_cast<int>((a & 255) / 4), 1);
    }
    // An XRGB source counts as opaque whatever its top byte holds.
    std::vector<uint32_t> xrgb = s.px;
    for (uint32_t& v : xrgb)
        v &= 0x00ffffffu;
    const auto opaque = Draw({xrgb.data(), 4, 4, 3, true}, p, box);
    for (uint32_t v : opaque)
        EXPECT_EQ(v >> 24, 255u);
}

struct Picture {
    std::unique_ptr<zb::sdl::SurfaceTarget> target;
    std::unique_ptr<zb::sdl::SpriteCache> sprites;
    zb::Log log;
    const zb::sdl::SpriteRegion* sprite = nullptr;
    explicit Picture(const char* name, int w, int h) {
        std::string error;
        target = zb::sdl::SurfaceTarget::Create(480, 320, error);
        sprites = std::make_unique<zb::sdl::SpriteCache>(target->renderer(),
                                                         ZB_CONTENT_DIR "/sprites", false);
        sprite = sprites->Get(name, w, h, log);
    }
    void Clear() {
        SDL_SetRenderDrawColor(target->renderer(), 90, 160, 200, 255);
        SDL_RenderClear(target->renderer());
    }
    std::vector<uint32_t> Pixels() {
        SDL_RenderFlush(target->renderer());
        std::vector<uint32_t> p;
        for (int y = 0; y < target->height(); ++y)
            for (int x = 0; x < target->width(); ++x)
                p.push_back(target->Pixel(x, y));
        return p;
    }
};

int Apart(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 255) -
                                 static_cast<int>((b >> shift) & 255)));
    return d;
}

// What the game drew before: SDL's own scaled and turned drawing. Edge
// pixels are filtered a little differently (SDL leaves the outermost ring
// of the sprite unfiltered, and scales before it turns, filtering twice), so
// some of them differ by more than a few levels; drawn a pixel off, several
// times as many would. A quarter or half turn is the same to the pixel.
TEST(PlacedCopies, DrawTheSpriteWhereAndAsSdlItselfDoes) {
    Picture pic("syringe.svg", 261, 70);
    ASSERT_TRUE(pic.sprite) << pic.log.ErrorCount();
    SDL_Renderer* r = pic.target->renderer();
    struct Case {
        float cx, cy, scale, angle;
        bool flip;
        int mostApart;  // pixels over 16 levels apart
        double mostOff; // levels apart on average, over the pixels drawn
    };
    const Case cases[] = {
        {240, 160, 1, 90, false, 0, 0},        {240.4f, 160.7f, 1, -90, false, 0, 0},
        {240, 160, 1, 180, true, 0, 0},        {240, 160, 1, 30, false, 400, 2},
        {240.5f, 161, 0.7f, 0, false, 400, 3}, {240, 160, 1.3f, 12, false, 1100, 4.5},
        {240, 160, 0.5f, -45, true, 1000, 30}};
    for (const Case& c : cases) {
        const SDL_Rect src = pic.sprite->src;
        const float w = static_cast<float>(src.w) * c.scale,
                    h = static_cast<float>(src.h) * c.scale;
        pic.Clear();
        const SDL_FRect dst{c.cx - w / 2, c.cy - h / 2, w, h};
        SDL_RenderCopyExF(r, pic.sprite->texture, &src, &dst, c.angle, nullptr,
                          c.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        const std::vector<uint32_t> sdl = pic.Pixels();
        pic.Clear();
        zb::sdl::PlacedCopies copies(r);
        ASSERT_TRUE(copies.Draw(pic.sprite->texture, src,
                                {c.cx, c.cy, w, h, c.angle, c.flip, false}, 0xffffffffu));
        const std::vector<uint32_t> ours = pic.Pixels();
        const uint32_t ground = 0x5aa0c8u;
        int apart = 0, drawn = 0;
        long off = 0;
        for (size_t i = 0; i < ours.size(); ++i) {
            const int d = Apart(sdl[i], ours[i]);
            apart += d > 16;
            off += d;
            drawn += sdl[i] != ground || ours[i] != ground;
        }
        ASSERT_GT(drawn, 1000) << c.angle;
        EXPECT_LE(apart, c.mostApart) << "scale " << c.scale << " angle " << c.angle;
        EXPECT_LE(static_cast<double>(off) / drawn, c.mostOff)
            << "scale " << c.scale << " angle " << c.angle;
    }
}

TEST(PlacedCopies, ACopyIsMadeOnceWhileItsItemIsDrawnTheSameWay) {
    Picture pic("syringe.svg", 131, 35);
    ASSERT_TRUE(pic.sprite);
    zb::sdl::PlacedCopies copies(pic.target->renderer());
    const SDL_Rect src = pic.sprite->src;
    auto frame = [&](Placement p, uint32_t tint = 0xffffffffu) {
        const size_t made = copies.stats().made;
        EXPECT_TRUE(copies.Draw(pic.sprite->texture, src, p, tint));
        copies.EndFrame();
        return copies.stats().made - made;
    };
    const Placement p{200, 150, 150, 40, 20, false, false};
    EXPECT_EQ(frame(p), 1u);
    EXPECT_EQ(frame(p), 0u) << "the same again";
    Placement moved = p;
    moved.cx += 7;
    moved.cy -= 3;
    EXPECT_EQ(frame(moved), 0u) << "moved by whole pixels";
    moved.cx += 0.25f;
    EXPECT_EQ(frame(moved), 0u) << "and by a fraction that leaves its pixels where they were";
    Placement turned = moved;
    turned.angle = 21;
    EXPECT_EQ(frame(turned), 1u);
    EXPECT_EQ(frame(turned, 0xffffff80u), 1u) << "another tint";
    const size_t bytes = copies.bytes();
    for (int i = 0; i < 30; ++i) {
        turned.angle = 21 + static_cast<float>(i % 3); // a wobble
        EXPECT_EQ(frame(turned), 1u);
    }
    EXPECT_EQ(copies.bytes(), bytes) << "an item turning frame after frame reuses its texture";
    for (int i = 0; i < 5; ++i)
        copies.EndFrame();
    EXPECT_EQ(copies.bytes(), 0u) << "copies not drawn for a few frames go";
    // A texture that cannot be read is left to SDL.
    SDL_Texture* target = SDL_CreateTexture(pic.target->renderer(), SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, 8, 8);
    EXPECT_FALSE(
        copies.Draw(target, {0, 0, 8, 8}, {20, 20, 16, 16, 10, false, false}, 0xffffffffu));
    SDL_DestroyTexture(target);
}

} // namespace
