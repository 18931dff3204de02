// Rasterised sprites kept on disk: what comes back is what was kept, a
// damaged or foreign entry is never used (and is written anew), symbolic
// links are not followed, and a sprite loaded from the cache draws exactly
// as one drawn from its SVG.
#ifdef ZB_HAVE_SDL
#include "platform/backends/sdl/font_lookup.h"
#include "platform/backends/sdl/pixel_cache.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/surface_target.h"
#include "platform/render/canvas.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "support/engine_world.h"
#include "support/helpers.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

namespace fs = std::filesystem;

// The tests work on real files in a temporary folder, where an entry lies under "sprites" with a
// name made by EntryName from the source text and the size. Sample supplies pixels without
// rasterising anything, while Bytes and Overwrite reach past the cache to inspect or spoil its
// files. Most tests store an entry, disturb the files or the key, and check what Load then
// accepts. The last one goes through SdlRenderer instead and tells from its counters whether
// sprites were rasterised or loaded.
const std::string kSvg = "<svg xmlns='http://www.w3.org/2000/svg'><circle r='3'/></svg>";

zb::sdl::SpritePixels Sample(int w, int h) {
    zb::sdl::SpritePixels s;
    s.Allocate(w, h);
    // The colours depend on the index alone, so two samples of one size are identical. The product
    // wraps at 32 bits and the shift clears its top byte, which leaves room for the full alpha set
    // by the OR.
    for (int i = 0; i < w * h; ++i)
        s.pixels[static_cast<size_t>(i)] =
            0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
    s.pixels[0] = 0x80102030; // one see-through pixel
    // Comes last, when every pixel has its final value.
    s.Describe();
    return s;
}

// The sizes are compared first, and a mismatch ends the test there; otherwise std::equal could
// read past the end of a smaller second buffer.
bool SamePixels(const zb::sdl::SpritePixels& a, const zb::sdl::SpritePixels& b) {
    return a.w == b.w && a.h == b.h &&
           std::equal(a.pixels.get(), a.pixels.get() + a.w * a.h, b.pixels.get());
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and a Load
// right after it sees the new bytes.
void Overwrite(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(PixelCache, GivesBackWhatWasKeptForThatContentAndSizeOnly) {
    zbtest::TempDir dir("pixel_cache_keep");
    zb::sdl::PixelCache cache(dir / "cache");
    ASSERT_TRUE(cache.enabled()) << cache.problem();
    zb::sdl::SpritePixels kept = Sample(160, 130);
    // Without patches in the sample, the later comparison of their number would prove nothing.
    ASSERT_FALSE(kept.patches.empty());
    cache.Store(kSvg, kept);

    zb::sdl::PixelCache later(dir / "cache"); // another run
    zb::sdl::SpritePixels got;
    ASSERT_TRUE(later.Load(kSvg, 160, 130, got));
    EXPECT_TRUE(SamePixels(got, kept));
    EXPECT_EQ(got.patches.size(), kept.patches.size());
    EXPECT_EQ(got.opaque, kept.opaque);
    EXPECT_FALSE(later.Load(kSvg, 160, 131, got)) << "another size";
    EXPECT_FALSE(later.Load(kSvg + " ", 160, 130, got)) << "other content";
    // The owner must have read, write and search rights, and group and others none. The mask
    // leaves only those nine permission bits in the comparison.
    EXPECT_EQ(fs::status(dir / "cache/sprites").permissions() & fs::perms::all,
              fs::perms::owner_all);
}

TEST(PixelCache, ADamagedOrForeignEntryIsNotUsedAndIsWrittenAgain) {
    zbtest::TempDir dir("pixel_cache_damage");
    const zb::sdl::SpritePixels kept = Sample(40, 30);
    // The name follows from content and size alone, so the path is known before anything is
    // stored. The damage functions capture it by reference and need the file to exist, so each
    // runs after a Store.
    const fs::path entry =
        dir.path / "cache/sprites" / zb::sdl::PixelCache::EntryName(kSvg, 40, 30);
    struct Case {
        std::string name;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"cut short", [&] { fs::resize_file(entry, fs::file_size(entry) - 7); }},
        {"one pixel changed",
         [&] {
             std::string b = Bytes(entry);
             // One flipped bit leaves the length unchanged, so checking the file's size would not
             // find this damage.
             b[b.size() / 2] ^= 0x10;
             Overwrite(entry, b);
         }},
        {"empty", [&] { Overwrite(entry, ""); }},
        {"not an entry", [&] { Overwrite(entry, std::string(5000, 'x')); }},
        {"made for other content",
         [&] {
             // This entry is whole and holds the same pixels at the same size; only its source
             // text differs. Renamed over the expected path, it can be refused only if Load checks
             // the content and does not rely on the file name.
             zb::sdl::PixelCache other(dir / "cache");
             other.Store(kSvg + "<!-- -->", kept);
             fs::rename(dir.path / "cache/sprites" /
                            zb::sdl::PixelCache::EntryName(kSvg + "<!-- -->", 40, 30),
                        entry);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zb::sdl::PixelCache cache(dir / "cache");
        cache.Store(kSvg, kept);
        c.damage();
        zb::sdl::SpritePixels got;
        EXPECT_FALSE(cache.Load(kSvg, 40, 30, got));
        // Store has to replace the bad file although one already stands under that name.
        cache.Store(kSvg, kept); // what the renderer does after drawing it again
        ASSERT_TRUE(cache.Load(kSvg, 40, 30, got));
        EXPECT_TRUE(SamePixels(got, kept));
    }
    // No half-written files are left behind.
    for (const auto& f : fs::directory_iterator(dir.path / "cache/sprites"))
        EXPECT_NE(f.path().filename().string()[0], '.') << f.path();
}

TEST(PixelCache, SymbolicLinksAreNeitherReadThroughNorWrittenThrough) {
    zbtest::TempDir dir("pixel_cache_links");
    const zb::sdl::SpritePixels kept = Sample(20, 20);
    // An entry that is a link to a sound entry elsewhere is not read.
    {
        zb::sdl::PixelCache elsewhere(dir / "elsewhere");
        elsewhere.Store(kSvg, kept);
    }
    const std::string name = zb::sdl::PixelCache::EntryName(kSvg, 20, 20);
    // Constructed before the link is made: create_symlink needs the folder cache/sprites, and
    // nothing else in this test creates it.
    zb::sdl::PixelCache cache(dir / "cache");
    // The link has the right name and leads to a good entry, so being a link is the one reason to
    // refuse it.
    fs::create_symlink(dir.path / "elsewhere/sprites" / name, dir.path / "cache/sprites" / name);
    const std::string before = Bytes(dir.path / "elsewhere/sprites" / name);
    zb::sdl::SpritePixels got;
    EXPECT_FALSE(cache.Load(kSvg, 20, 20, got));
    // Writing replaces the link itself; the file it pointed at is untouched.
    zb::sdl::SpritePixels other = Sample(20, 20);
    // Makes the new entry differ from the one elsewhere, so a write that went through the link
    // would change the bytes compared below.
    other.pixels[5] = 0xff00ff00;
    cache.Store(kSvg, other);
    EXPECT_FALSE(fs::is_symlink(dir.path / "cache/sprites" / name));
    EXPECT_EQ(Bytes(dir.path / "elsewhere/sprites" / name), before);

    // A cache folder that is itself a link is not used at all.
    fs::create_directories(dir.path / "linked");
    fs::create_directory_symlink(dir.path / "elsewhere/sprites", dir.path / "linked/sprites");
    zb::sdl::PixelCache linked(dir / "linked");
    EXPECT_FALSE(linked.enabled());
    EXPECT_FALSE(linked.problem().empty());
    // Store may be called on a disabled cache and must then write nothing. The key is a new one,
    // so a file under its name could only come from this call.
    linked.Store(kSvg + "x", kept);
    EXPECT_FALSE(fs::exists(dir.path / "elsewhere/sprites" /
                            zb::sdl::PixelCache::EntryName(kSvg + "x", 20, 20)));
}

// The treatment's background, a button and a label, drawn once from their
// SVG files and the font, and once from the cache they left: the same
// picture, and no SVG parsed the second time.
TEST(PixelCache, ASpriteOrLabelFromTheCacheDrawsAsTheOneDrawnFromItsSource) {
    zbtest::TempDir dir("pixel_cache_draw");
    // Each call builds its own world, target and renderer, so the cache folder is all that passes
    // from the first drawing to the second.
    auto draw = [&](std::vector<uint32_t>& picture) {
        zbtest::EngineWorld t;
        // 680 x 384 is 8 times 85 x 48, the shape of the camera's view, so no bars take up part of
        // the picture.
        t.w().screen().width = 680;
        t.w().screen().height = 384;
        zb::Object& bg = t.w().CreateObject("bg");
        auto& sr = bg.AddComponent<zb::SpriteRenderer>();
        sr.sprite = "bg_treatment.svg";
        sr.size = {17.78f, 10};
        zb::Object& btn = t.w().CreateObject("button");
        btn.SetLocalPosition({2, -1, 0});
        auto& b = btn.AddComponent<zb::SpriteRenderer>();
        b.sprite = "btn_next.svg";
        b.size = {2, 2};
        b.sortingOrder = 1;
        zb::Object& canvas = t.w().CreateObject("Canvas");
        canvas.AddComponent<zb::Canvas>();
        zb::Object& label = t.w().CreateObject("label", &canvas);
        label.SetLocalPosition({0, 200, 0});
        auto& text = label.AddComponent<zb::Text>();
        text.text = "Open wide, little panda!";
        text.size = {500, 60};
        std::string error;
        const std::string font = zb::sdl::FindFont(ZB_CONTENT_DIR, error);
        EXPECT_FALSE(font.empty()) << error;
        auto target = zb::sdl::SurfaceTarget::Create(680, 384, error);
        EXPECT_TRUE(target) << error;
        zb::sdl::SdlRenderer renderer(target->renderer(),
                                      {ZB_CONTENT_DIR "/sprites", font, true, dir / "cache"});
        t.w().SetRenderer(&renderer);
        t.Step();
        // The renderer is destroyed before the world, which was declared earlier, so the world
        // must let go of its pointer first.
        t.w().SetRenderer(nullptr);
        picture.clear();
        // Every third pixel both ways gives 227 x 128 = 29056 samples, enough to compare the
        // pictures at a ninth of the reads.
        for (int y = 0; y < 384; y += 3)
            for (int x = 0; x < 680; x += 3)
                picture.push_back(target->Pixel(x, y));
        EXPECT_EQ(t.log().ErrorCount(), 0);
        return renderer.sprites().made();
    };
    std::vector<uint32_t> first, second;
    auto madeFirst = draw(first);
    // The two are the background and the button. The label is not part of this count and is looked
    // for among the files below.
    EXPECT_EQ(madeFirst.rasterised, 2u);
    EXPECT_EQ(madeFirst.loaded, 0u);
    auto madeSecond = draw(second);
    EXPECT_EQ(madeSecond.rasterised, 0u);
    EXPECT_EQ(madeSecond.loaded, 2u);
    EXPECT_EQ(first, second);
    // Counts entries by a part of their file name; each match adds one, and exactly one is
    // expected after both drawings.
    int labels = 0;
    for (const auto& f : fs::directory_iterator(dir.path / "cache/sprites"))
        labels += f.path().string().find("-any.px") != std::string::npos;
    EXPECT_EQ(labels, 1) << "the label is kept";
}

// Whatever the window does, the folder stays bounded: a window resized to
// 200 random sizes (and the extremes) keeps its sprites at most once for
// each size it settled at (the software renderer draws them at the window's
// own scale), no entry larger than the largest sprite the game draws, and
// the folder under its cap.
TEST(PixelCache, AWindowResizedAtRandomStaysUnderTheCap) {
    zbtest::TempDir dir("pixel_cache_resize");
    zbtest::EngineWorld t;
    zb::Object& bg = t.w().CreateObject("bg");
    auto& sr = bg.AddComponent<zb::SpriteRenderer>();
    sr.sprite = "bg_treatment.svg";
    sr.size = {17.78f, 10};
    zb::Object& btn = t.w().CreateObject("button");
    auto& b = btn.AddComponent<zb::SpriteRenderer>();
    b.sprite = "btn_next.svg";
    b.size = {2, 2};
    b.sortingOrder = 1;
    std::string error;
    // Drawn into a small picture: what is rasterised follows the screen's
    // size, not the picture's.
    auto target = zb::sdl::SurfaceTarget::Create(64, 64, error);
    ASSERT_TRUE(target) << error;
    zb::sdl::SdlRenderer renderer(target->renderer(),
                                  {ZB_CONTENT_DIR "/sprites", "", true, dir / "cache"});
    t.w().SetRenderer(&renderer);
    std::mt19937 rng(2801);
    std::vector<std::pair<int, int>> sizes = {{1, 1}, {10, 700}, {700, 10}, {2720, 1536}};
    for (int i = 0; i < 200; ++i)
        sizes.push_back({1 + static_cast<int>(rng() % 1920), 1 + static_cast<int>(rng() % 1080)});
    for (const auto& [w, h] : sizes) {
        t.w().screen().width = w;
        t.w().screen().height = h;
        t.Step(12); // past the frames a new size takes to settle
    }
    t.w().SetRenderer(nullptr);
    uint64_t total = 0, largest = 0;
    std::set<std::string> backgrounds;
    const std::string bgName = zb::sdl::PixelCache::EntryName(
        zbtest::ReadFile(ZB_CONTENT_DIR "/sprites/bg_treatment.svg"), 1, 1);
    const std::string bgHash = bgName.substr(0, bgName.find('-'));
    for (const auto& f : fs::directory_iterator(dir.path / "cache/sprites")) {
        total += f.file_size();
        largest = std::max<uint64_t>(largest, f.file_size());
        if (f.path().filename().string().rfind(bgHash, 0) == 0)
            backgrounds.insert(f.path().filename().string());
    }
    std::printf("[resize soak] %zu sizes: %zu sizes of the background kept, %.1f MiB in all, "
                "the largest entry %.1f MiB\n",
                sizes.size(), backgrounds.size(), static_cast<double>(total) / (1 << 20),
                static_cast<double>(largest) / (1 << 20));
    EXPECT_LE(total, zb::sdl::PixelCache::kMaxBytes);
    EXPECT_LE(largest, zb::sdl::PixelCache::kMaxEntryBytes + 4096);
    // Nothing is made for the sizes a window passes through unsettled.
    EXPECT_LE(backgrounds.size(), sizes.size()) << ::testing::PrintToString(backgrounds);
    EXPECT_GE(backgrounds.size(), 10u);
}

// Past its cap the folder sheds its least recently used entries at once,
// not only at the next start, also when two caches share it (the sprites'
// and the labels').
TEST(PixelCache, ARunThatKeepsMuchStaysUnderTheCap) {
    zbtest::TempDir dir("pixel_cache_cap");
    zb::sdl::PixelCache cache(dir / "cache"), other(dir / "cache");
    const zb::sdl::SpritePixels big = Sample(2048, 1024); // 8 MiB
    auto folderBytes = [&] {
        uint64_t n = 0;
        for (const auto& f : fs::directory_iterator(dir.path / "cache/sprites"))
            n += f.file_size();
        return n;
    };
    const uint64_t entries = zb::sdl::PixelCache::kMaxBytes / (uint64_t{8} << 20) + 8;
    for (uint64_t i = 0; i < entries; ++i) {
        (i % 2 ? other : cache).Store(kSvg + std::to_string(i), big);
        ASSERT_LE(folderBytes(), zb::sdl::PixelCache::kMaxBytes) << "after " << i + 1;
    }
    zb::sdl::SpritePixels got;
    EXPECT_TRUE(cache.Load(kSvg + std::to_string(entries - 1), 2048, 1024, got))
        << "the newest stays";
    EXPECT_FALSE(cache.Load(kSvg + "0", 2048, 1024, got)) << "the oldest went";
    // One entry larger than the largest sprite is never kept.
    const zb::sdl::SpritePixels huge = Sample(4096, 4096);
    cache.Store(kSvg + "huge", huge);
    EXPECT_FALSE(cache.Load(kSvg + "huge", 4096, 4096, got));
}

} // namespace
#endif
