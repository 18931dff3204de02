#include "platform/backends/sdl/window_icon.h"

#include <SDL_image.h>
#include <fstream>
#include <iterator>

namespace zb::sdl {

SurfacePtr LoadWindowIcon(const std::string& path, int size, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || data.empty()) {
        error = "no window icon: cannot read " + path;
        return nullptr;
    }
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
    return argb;
}

} // namespace zb::sdl
