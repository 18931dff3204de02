#pragma once
// The game's icon for its window, drawn from the same SVG that the desktop's
// menus use, so the window and the menu entry look alike.
#include <SDL.h>

#include <memory>
#include <string>

namespace zb::sdl {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The SVG at `path` rasterised at size x size pixels (ARGB). Null with
// `error` set when the file is missing or not a drawing. With a `cacheDir`
// the pixels are kept there (see PixelCache) and read back on later starts.
SurfacePtr LoadWindowIcon(const std::string& path, int size, std::string& error,
                          const std::string& cacheDir = {});

} // namespace zb::sdl
