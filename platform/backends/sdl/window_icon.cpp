/*
 * Turns an SVG file into a square ARGB8888 surface, by way of a pixel cache when a folder is
 * given. The file is read whole first because its contents serve both as the cache's lookup data
 * and as the rasteriser's input; a hit skips the rasteriser.
 */
#include "platform/backends/sdl/window_icon.h"

#include "platform/backends/sdl/pixel_cache.h"

#include <SDL_image.h>
#include <cstring>
#include <fstream>
#include <iterator>

namespace zb::sdl {

SurfacePtr LoadWindowIcon(const std::string& path, int size, std::string& error,
                          const std::string& cacheDir) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || data.empty()) {
        error = "no window icon: cannot read " + path;
        return nullptr;
    }
    std::unique_ptr<PixelCache> cache =
        cacheDir.empty() ? nullptr : std::make_unique<PixelCache>(cacheDir);
    SpritePixels kept;
    if (cache && cache->Load(data, size, size, kept)) {
        SurfacePtr icon(
            SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888));
        if (icon) {
            // The kept rows are packed at size * 4 bytes while the surface's pitch may be larger,
            // so they are copied one by one.
            for (int y = 0; y < size; ++y)
                std::memcpy(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch,
                            kept.pixels.get() + y * size, static_cast<size_t>(size) * 4);
            return icon;
        }
    }
    // The stream reads from data without copying it, and the SVG loader leaves it open, hence the
    // close below.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, size, size) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!raw) {
        error = "no window icon: " + path + ": " + IMG_GetError();
        return nullptr;
    }
    SurfacePtr argb(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(raw);
    if (!argb) error = std::string("no window icon: ") + SDL_GetError();
    // A failed copy costs only the cache entry; the icon is returned regardless.
    if (argb && cache && kept.CopyFrom(argb.get())) cache->Store(data, kept);
    return argb;
}

} // namespace zb::sdl
