// A sprite cache entry, whatever its bytes: the first byte picks a sized
// entry (24x16) or one found by content alone, the rest is the file. Reading
// it never crashes or reads past what the header promises; what it gives is
// inside the sprite; and a good entry stored over it comes back whole.
#include "fuzz/fuzz_target.h"
#include "platform/backends/sdl/pixel_cache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zb::sdl::PixelCache;
    if (size == 0) return 0;
    const bool anySize = (data[0] & 1) != 0;
    const int w = anySize ? PixelCache::kAnySize : 24, h = anySize ? PixelCache::kAnySize : 16;
    const std::string content = "<svg viewBox='0 0 3 2'/>";
    const std::string dir = zbfuzz::ScratchDir() + "/cache";
    std::filesystem::remove_all(dir);
    PixelCache cache(dir);
    ZB_FUZZ_CHECK(cache.enabled(), cache.problem());
    {
        std::ofstream out(dir + "/sprites/" + PixelCache::EntryName(content, w, h),
                          std::ios::binary);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    if (std::optional<PixelCache::Entry> entry = cache.Find(content, w, h)) {
        ZB_FUZZ_CHECK(entry->w() > 0 && entry->h() > 0 && entry->w() <= PixelCache::kMaxSide &&
                          entry->h() <= PixelCache::kMaxSide,
                      "a found entry has a size the cache keeps");
        ZB_FUZZ_CHECK(uint64_t{4} * entry->w() * entry->h() + 56 <= size - 1,
                      "the file holds every pixel its header promises");
        zb::sdl::SpritePixels got;
        got.Allocate(entry->w(), entry->h());
        if (entry->Read(got.pixels.get(), entry->w() * 4, got))
            for (const zb::sdl::SpritePatch& p : got.patches)
                ZB_FUZZ_CHECK(p.rect.x >= 0 && p.rect.y >= 0 && p.rect.w > 0 && p.rect.h > 0 &&
                                  p.rect.x + p.rect.w <= entry->w() &&
                                  p.rect.y + p.rect.h <= entry->h(),
                              "a patch lies inside the sprite");
    }
    cache.TakeProblems();

    // Whatever was there, a sprite stored under that name comes back.
    zb::sdl::SpritePixels kept;
    kept.Allocate(24, 16);
    for (int i = 0; i < 24 * 16; ++i)
        kept.pixels[static_cast<size_t>(i)] = 0xff000000u | static_cast<uint32_t>(i * 40503u);
    kept.Describe();
    cache.Store(content, kept, anySize);
    zb::sdl::SpritePixels back;
    ZB_FUZZ_CHECK(cache.Load(content, w, h, back), "a stored sprite is found again");
    ZB_FUZZ_CHECK(back.w == 24 && back.h == 16 &&
                      std::equal(back.pixels.get(), back.pixels.get() + 24 * 16, kept.pixels.get()),
                  "the stored pixels come back");
    return 0;
}
