// The SDL back end without a display: sprites rasterised to the size they are
// drawn at, the atlas packer, drawing into a picture, and the mixer's voices
// on SDL's dummy audio driver.
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_file.h"
#include "platform/backends/sdl/sdl_audio.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/shelf_packer.h"
#include "platform/backends/sdl/surface_target.h"
#include "platform/backends/sdl/svg_size.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "support/engine_world.h"
#include "synth/clip_measures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <random>

namespace {

// Covers the parts of the SDL back end one by one: rewriting an SVG's root tag, packing boxes on a
// page, drawing, and playing clips. The drawing tests share one order: build a world, create a
// SurfaceTarget, put an SdlRenderer on it, hand that to the world, step, and read pixels or the
// log. They detach the renderer before it is destroyed, because the world outlives it. The audio
// tests share a fixture that opens the mixer anew for each of them.
TEST(StretchSvg, RootGetsTheDrawnSizeAndKeepsItsCoordinates) {
    struct Case {
        std::string in, out;
    };
    // The rectangle has a width and a stroke-width of its own, which must come through untouched:
    // only the root tag may change.
    const std::string body = "<rect stroke-width=\"3\" width=\"9\"/></svg>";
    // The first root has a viewBox, which is kept while its width and height are replaced. The
    // second has none, so one is made from 30px by 20px as "0 0 30 20", and its old
    // preserveAspectRatio gives way to "none". The last two give no usable size and come back
    // unchanged.
    for (const Case& c :
         {Case{"<svg xmlns=\"x\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\">" + body,
               "<svg width=\"200\" height=\"50\" preserveAspectRatio=\"none\" xmlns=\"x\" "
               "viewBox=\"0 0 64 64\">" +
                   body},
          Case{"<?xml version=\"1.0\"?>\n<svg width='30px' height='20px' "
               "preserveAspectRatio='xMidYMid'>" +
                   body,
               "<?xml version=\"1.0\"?>\n<svg width=\"200\" height=\"50\" "
               "preserveAspectRatio=\"none\" viewBox=\"0 0 30 20\">" +
                   body},
          Case{"<svg width=\"50%\">" + body, "<svg width=\"50%\">" + body}, // nothing to keep
          Case{"not an svg", "not an svg"}}) {
        EXPECT_EQ(zb::sdl::StretchSvg(c.in, 200, 50), c.out);
    }
}

// Attributes are read as XML has them: a size written inside another
// attribute's value, a '>' in a value, a comment naming <svg before the root,
// a self-closing root. What is not well-formed is left alone.
TEST(StretchSvg, ReplacesOnlyTheRootsOwnAttributes) {
    const std::string body = "<rect width=\"9\"/></svg>";
    const std::string sized = "<svg width=\"200\" height=\"50\" preserveAspectRatio=\"none\"";
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"<svg id='x height=\"5\" width=\"6\"' width=\"20\" height=\"10\">" + body,
         sized + " viewBox=\"0 0 20 10\" id='x height=\"5\" width=\"6\"'>" + body},
        {"<svg aria-label=\"a > b\"\n  width=\"20\" height=\"10px\" >" + body,
         sized + " viewBox=\"0 0 20 10\" aria-label=\"a > b\" >" + body},
        {"<!-- <svg width=\"1\"> -->\n<svg viewBox=\"0 0 4 4\">" + body,
         "<!-- <svg width=\"1\"> -->\n" + sized + " viewBox=\"0 0 4 4\">" + body},
        {"<svg width=\"4\" height=\"4\"/>", sized + " viewBox=\"0 0 4 4\"/>"},
        {"<svg width=\"4\" height=4>" + body, "<svg width=\"4\" height=4>" + body},
        {"<svg width=\"4\" width=\"5\" height=\"4\">" + body,
         "<svg width=\"4\" width=\"5\" height=\"4\">" + body},
        {"<svg width=\"4\"height=\"4\">" + body, "<svg width=\"4\"height=\"4\">" + body},
        {"<svgx width=\"4\" height=\"4\">", "<svgx width=\"4\" height=\"4\">"},
        {"<svg width=\"4\" height=\"4\"", "<svg width=\"4\" height=\"4\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zb::sdl::StretchSvg(c.in, 200, 50), c.out) << c.in;
}

// A plain square is filled rather than rasterised: only a drawing that is one
// opaque rectangle of a plain colour over all of it counts as one.
TEST(PlainSvgColour, OnlyAWholeOpaqueRectangleOfOneColour) {
    const std::string open = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 64 64\">";
    struct Case {
        std::string svg;
        std::optional<uint32_t> colour;
    };
    const Case cases[] = {
        {open + "<rect x=\"0\" y=\"0\" width=\"64\" height=\"64\" fill=\"#ffffff\"/></svg>\n",
         0xffffff},
        {"<?xml version=\"1.0\"?><!-- a dim --><svg width=\"8\" height=\"4\">\n"
         "  <rect width=\"8\" height=\"4\" fill=\"#1A2\"/>\n</svg>",
         0x11aa22},
        {open + "<rect width=\"64\" height=\"60\" fill=\"#fff\"/></svg>", {}}, // not all of it
        {open + "<rect x=\"1\" width=\"64\" height=\"64\" fill=\"#fff\"/></svg>", {}},
        {open + "<rect width=\"64\" height=\"64\" fill=\"#fff\" opacity=\".5\"/></svg>", {}},
        {open + "<rect width=\"64\" height=\"64\" fill=\"red\"/></svg>", {}},
        {open + "<rect width=\"64\" height=\"64\" fill=\"#fff\"/><circle r=\"3\"/></svg>", {}},
        {"<svg viewBox=\"0 0 64 64\" opacity=\"0.5\"><rect width=\"64\" height=\"64\" "
         "fill=\"#fff\"/></svg>",
         {}},
        {open + "<rect width=\"64\" height=\"64\" fill=\"#fff\"/>", {}}, // cut short
        {"<svg width=\"9\" height=\"3\" preserveAspectRatio=\"none\" viewBox=\"0 0 4 4\"><rect "
         "width=\"4\" height=\"4\" fill=\"#000\"/></svg>",
         0}, // sized to be drawn
        {"<svg width=\"9\" height=\"3\" preserveAspectRatio=\"xMidYMid\" viewBox=\"0 0 4 4\"><rect "
         "width=\"4\" height=\"4\" fill=\"#000\"/></svg>",
         {}}, // letterboxed: not all of it
        {"not an svg", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(zb::sdl::PlainSvgColour(c.svg), c.colour) << c.svg;
}

// What is taken for a plain square draws as the rasteriser draws it, for the
// game's own files, and the dimming squares are among them.
TEST(PlainSvgColour, TheGamesPlainSpritesRasteriseToTheirColour) {
    size_t plain = 0;
    for (const auto& file : std::filesystem::directory_iterator(ZB_CONTENT_DIR "/sprites")) {
        if (file.path().extension() != ".svg") continue;
        std::ifstream in(file.path(), std::ios::binary);
        const std::string svg((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
        const std::optional<uint32_t> colour = zb::sdl::PlainSvgColour(svg);
        if (!colour) continue;
        ++plain;
        const std::string sized = zb::sdl::StretchSvg(svg, 37, 23);
        SDL_RWops* rw = SDL_RWFromConstMem(sized.data(), static_cast<int>(sized.size()));
        SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, 37, 23);
        SDL_RWclose(rw);
        ASSERT_TRUE(raw) << file.path();
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        ASSERT_TRUE(argb);
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x) {
                uint32_t p;
                std::memcpy(&p, static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch + x * 4,
                            4);
                ASSERT_EQ(p, 0xff000000u | *colour) << file.path() << " at " << x << "," << y;
            }
        SDL_FreeSurface(argb);
    }
    EXPECT_GE(plain, 2u) << "white.svg and black.svg";
}

TEST(ShelfPacker, SpotsStayOnThePageAndNeverOverlap) {
    zb::sdl::ShelfPacker packer(256, 256);
    // The seed is fixed and the standard defines this generator's output, so every run packs the
    // same boxes.
    std::mt19937 rng(7);
    struct Placed {
        int x, y, w, h;
    };
    std::vector<Placed> placed;
    int refused = 0;
    for (int i = 0; i < 300; ++i) {
        // Sides run from 4 to 63 and average about 33, so 300 boxes ask for roughly five times the
        // page's 65536 pixels and some have to be refused.
        int w = 4 + static_cast<int>(rng() % 60), h = 4 + static_cast<int>(rng() % 60);
        auto spot = packer.Insert(w, h);
        // A refusal does not end the loop, as a smaller box may still fit later.
        if (!spot) {
            ++refused;
            continue;
        }
        ASSERT_LE(spot->x + w, 256);
        ASSERT_LE(spot->y + h, 256);
        // Two boxes are apart when one lies wholly to the right of, left of, below or above the
        // other. Touching edges are allowed: a box 10 wide at x = 0 and another at x = 10 pass.
        for (const Placed& p : placed)
            ASSERT_TRUE(spot->x >= p.x + p.w || p.x >= spot->x + w || spot->y >= p.y + p.h ||
                        p.y >= spot->y + h);
        placed.push_back({spot->x, spot->y, w, h});
    }
    EXPECT_GT(placed.size(), 20u);
    EXPECT_GT(refused, 0) << "a full page says so";
    EXPECT_FALSE(packer.Insert(257, 1));
}

// A blue camera background, and a white interface image over the whole view
// half filled: bars black, the left half white, the right half blue.
TEST(SdlRenderer, FillAmountLetterboxAndStretchedSprites) {
    // The view is 85:48, about 1.77. At 1000 x 800 (1.25) it is about 565 high, with bars above
    // and below; at 1200 x 500 (2.4) it is about 885 wide, with bars at the sides.
    for (auto [w, h] : {std::pair{1000, 800}, std::pair{1200, 500}}) {
        zbtest::EngineWorld t;
        t.w().screen().width = w;
        t.w().screen().height = h;
        t.w().mainCamera()->background = {0, 0, 1, 1};
        zb::Object& canvas = t.w().CreateObject("Canvas");
        canvas.AddComponent<zb::Canvas>();
        zb::Object& bar = t.w().CreateObject("bar", &canvas);
        auto& img = bar.AddComponent<zb::Image>();
        img.sprite = "white.svg"; // a square drawing, stretched to 1360 x 768
        img.size = {1360, 768};
        img.fillAmount = 0.5f;
        std::string error;
        auto target = zb::sdl::SurfaceTarget::Create(w, h, error);
        ASSERT_TRUE(target) << error;
        zb::sdl::SdlRenderer renderer(target->renderer(),
                                      {ZB_CONTENT_DIR "/sprites", "", true, ""});
        t.w().SetRenderer(&renderer);
        t.Step();
        zb::Rect v = t.w().mainCamera()->Viewport();
        // The view's edges can fall between pixels and are cut to whole ones here, so the samples
        // below stay one to three pixels away from each edge.
        const int left = static_cast<int>(v.x), top = static_cast<int>(v.y);
        const int right = static_cast<int>(v.x + v.w), bottom = static_cast<int>(v.y + v.h);
        const int midY = h / 2, midX = (left + right) / 2;
        EXPECT_EQ(target->Pixel(left + 2, midY), 0xffffffu) << w << "x" << h;
        EXPECT_EQ(target->Pixel(midX - 3, top + 1), 0xffffffu);
        EXPECT_EQ(target->Pixel(midX - 3, bottom - 2), 0xffffffu)
            << "the stretched square fills its box";
        EXPECT_EQ(target->Pixel(midX + 3, midY), 0x0000ffu);
        EXPECT_EQ(target->Pixel(right - 2, midY), 0x0000ffu);
        // Only one of the two shapes has side bars. For the other, left is 0 and left - 2 would
        // lie outside the picture; the check of top works the same way.
        if (left > 1) {
            EXPECT_EQ(target->Pixel(left - 2, midY), 0u) << "pillarbox bar";
        }
        if (top > 1) {
            EXPECT_EQ(target->Pixel(midX, top - 2), 0u) << "letterbox bar";
        }
        EXPECT_EQ(t.log().ErrorCount(), 0);
        t.w().SetRenderer(nullptr);
    }
}

// A tinted sprite is drawn from a copy with its tint baked in: the picture
// is what SDL's own tinted drawing gives, on plain ground and over another
// sprite, for a greyed button's tint, a half see-through one and a coloured
// one, and again after the tint changed (a fade).
TEST(SdlRenderer, ABakedTintDrawsAsSdlsOwnTint) {
    // Returns the pixels of two pictures in a row, one per colour, so a single comparison covers
    // the first tint and the change to the next.
    auto draw = [](bool bake, zb::Color tint, zb::Color later) {
        zbtest::EngineWorld t;
        t.w().screen().width = 340;
        t.w().screen().height = 192;
        t.w().mainCamera()->background = {0.2f, 0.6f, 0.3f, 1};
        zb::Object& under = t.w().CreateObject("under");
        auto& u = under.AddComponent<zb::SpriteRenderer>();
        u.sprite = "btn_play.svg";
        u.size = {4, 2};
        zb::Object& over = t.w().CreateObject("over");
        // The lower sprite spans x from -2 to 2 and this one from -0.5 to 2.5, and it is also
        // taller, so its tint is blended both over the other sprite and over the plain background.
        over.SetLocalPosition({1, 0, 0});
        auto& o = over.AddComponent<zb::SpriteRenderer>();
        o.sprite = "arrow_left.svg";
        o.size = {3, 3};
        o.color = tint;
        o.sortingOrder = 1;
        std::string error;
        auto target = zb::sdl::SurfaceTarget::Create(340, 192, error);
        zb::sdl::RendererConfig config{ZB_CONTENT_DIR "/sprites", "", true, ""};
        // The one setting that differs between the two drawings being compared.
        config.bakeTints = bake;
        zb::sdl::SdlRenderer renderer(target->renderer(), config);
        t.w().SetRenderer(&renderer);
        std::vector<uint32_t> p;
        // The same renderer draws both colours, so a copy baked for the first tint and wrongly
        // kept would show in the second picture.
        for (zb::Color c : {tint, later}) {
            o.color = c;
            t.Step(2);
            for (int y = 0; y < 192; ++y)
                for (int x = 0; x < 340; ++x)
                    p.push_back(target->Pixel(x, y));
        }
        t.w().SetRenderer(nullptr);
        return p;
    };
    const zb::Color grey{0.6f, 0.6f, 0.6f, 0.5f}, half{1, 1, 1, 0.5f}, orange{1, 0.5f, 0.2f, 1};
    // The pairs form a ring, so each tint is drawn once as the starting colour and once as the one
    // changed to.
    for (auto [tint, later] :
         {std::pair{grey, half}, std::pair{half, orange}, std::pair{orange, grey}}) {
        const std::vector<uint32_t> sdl = draw(false, tint, later), baked = draw(true, tint, later);
        ASSERT_EQ(sdl.size(), baked.size());
        int off = 0, worst = 0;
        for (size_t i = 0; i < sdl.size(); ++i)
            for (int shift : {0, 8, 16}) {
                // Both channels become signed before the subtraction; as unsigned values, a darker
                // first one would wrap round to a huge difference.
                int d = std::abs(static_cast<int>((sdl[i] >> shift) & 255) -
                                 static_cast<int>((baked[i] >> shift) & 255));
                worst = std::max(worst, d);
                // Baking and direct tinting may round differently, so a difference of up to 2 in
                // 255 is let pass.
                off += d > 2;
            }
        EXPECT_EQ(off, 0) << "channels more than 2 apart (worst " << worst << ") from tint "
                          << tint.r << " " << tint.g << " " << tint.b << " " << tint.a;
    }
}

TEST(SdlRenderer, AMissingSpriteIsReportedOnceAndDrawsNothing) {
    zbtest::EngineWorld t;
    zb::Object& o = t.w().CreateObject("ghost");
    o.AddComponent<zb::SpriteRenderer>().sprite = "no_such_sprite.svg";
    zb::Object& evil = t.w().CreateObject("evil");
    // A name that climbs out of the sprite folder must end in an error like any sprite that cannot
    // be drawn.
    evil.AddComponent<zb::SpriteRenderer>().sprite = "../../etc/passwd";
    std::string error;
    auto target = zb::sdl::SurfaceTarget::Create(200, 113, error);
    ASSERT_TRUE(target) << error;
    zb::sdl::SdlRenderer renderer(target->renderer(), {ZB_CONTENT_DIR "/sprites", "", true, ""});
    t.w().SetRenderer(&renderer);
    t.Step(3);
    // Two sprites over three frames would give six errors if each frame reported them again.
    EXPECT_EQ(t.log().ErrorCount(), 2);
    // A find result of 0 means the line begins with this text, and front() requires it to be the
    // first line logged.
    EXPECT_EQ(t.log().lines().front().text.find("Sprite 'no_such_sprite.svg' cannot be drawn"), 0u);
    t.w().SetRenderer(nullptr);
}

// Voices on SDL's dummy audio driver, which plays in real time but silently.
class MixerVoices : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL chooses its driver when audio is opened, so the hint has to be set before Open.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        std::string error;
        audio = zb::sdl::MixerAudio::Open(error);
        ASSERT_TRUE(audio) << error;
        long_ = {"menu_music.ogg", ZB_SOUNDS_DIR "/menu_music.ogg", 10};
    }
    void TearDown() override { audio.reset(); }
    std::unique_ptr<zb::sdl::MixerAudio> audio;
    zb::ClipInfo long_;
};

TEST_F(MixerVoices, EachVoiceIsPlayingUntilStoppedAndChannelsGrow) {
    std::vector<uint32_t> voices;
    // SDL_mixer starts with 8 channels, so 40 voices at once can only play if more are allocated
    // on the way.
    for (int i = 0; i < 40; ++i)
        voices.push_back(audio->Play(long_, 0.5f, true));
    for (uint32_t v : voices) {
        // Zero is what Play returns when it could not start a voice, as the two failing clips
        // below show.
        ASSERT_NE(v, 0u);
        EXPECT_TRUE(audio->IsPlaying(v));
    }
    audio->Stop(voices[3]);
    EXPECT_FALSE(audio->IsPlaying(voices[3]));
    EXPECT_TRUE(audio->IsPlaying(voices[4]));
    // The freed channel goes to a new voice; the stopped one stays stopped.
    uint32_t next = audio->Play(long_, 1, false);
    EXPECT_TRUE(audio->IsPlaying(next));
    EXPECT_FALSE(audio->IsPlaying(voices[3]));
    audio->Stop(voices[3]); // again: nothing happens to the channel's new voice
    EXPECT_TRUE(audio->IsPlaying(next));
    EXPECT_EQ(audio->Play({"missing.wav", "", 0}, 1, false), 0u);
    std::string reported;
    audio->onError = [&](const std::string& what) { reported = what; };
    // This file exists but holds a drawing, so the failure comes from decoding and not from a
    // missing path, and the report must name the clip.
    EXPECT_EQ(audio->Play({"bad.wav", ZB_CONTENT_DIR "/sprites/white.svg", 1}, 1, false), 0u);
    EXPECT_NE(reported.find("bad.wav"), std::string::npos);
}

// What the mixer decodes of each game clip, Ogg or WAVE, lasts as long as the
// headless back end says it plays, so "is it still playing" agrees on both,
// and the encoding has added no click and no clipping.
TEST_F(MixerVoices, EveryGameClipDecodesToTheLengthItIsSaidToPlayAndStaysClean) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    const int frameBytes = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    int clips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ZB_SOUNDS_DIR)) {
        const std::string path = entry.path().string();
        std::string error;
        const auto seconds = zb::ReadClipSeconds(path, &error);
        ASSERT_TRUE(seconds) << error;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        ASSERT_NE(chunk, nullptr) << path << ": " << Mix_GetError();
        const double decoded = static_cast<double>(chunk->alen) / frameBytes / rate;
        std::vector<int16_t> left;
        if (format == AUDIO_S16SYS) {
            const auto* pcm = reinterpret_cast<const int16_t*>(chunk->abuf);
            for (size_t i = 0; i < chunk->alen / sizeof(int16_t);
                 i += static_cast<size_t>(channels))
                left.push_back(pcm[i]);
        } else if (format == AUDIO_F32SYS) {
            // The mixer works in floating point (its limiter needs the sum
            // uncut); full scale is 1.
            const auto* pcm = reinterpret_cast<const float*>(chunk->abuf);
            for (size_t i = 0; i < chunk->alen / sizeof(float); i += static_cast<size_t>(channels))
                left.push_back(static_cast<int16_t>(
                    std::lround(std::clamp(pcm[i], -1.0f, 32767 / 32768.0f) * 32768)));
        }
        Mix_FreeChunk(chunk);
        EXPECT_NEAR(decoded, *seconds, 2.0 / rate) << path;
        if (left.empty()) continue; // a mixer format this check does not read
        EXPECT_LT(zbtest::clip::Peak(left), 32767 / 32768.0) << path << " clips";
        EXPECT_TRUE(zbtest::clip::Clicks(left, rate, zbtest::clip::Around::Silence).empty())
            << path << " clicks";
        ++clips;
    }
    EXPECT_GE(clips, 13);
}

} // namespace
