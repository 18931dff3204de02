#pragma once
// SVG drawn with librsvg and cairo, where the system has them: cairo fills
// the plain insides of shapes a span at a time, where the SVG loader of
// SDL_image works out every pixel of a shape's rows, which made drawing the
// sprites most of a first start. The library is opened on first use, so that
// a start that draws from the sprite cache does not load it. Safe to call
// from several threads at once.
#include "platform/backends/sdl/sprite_pixels.h"

#include <memory>
#include <string>
#include <thread>

namespace zb::sdl {

// Draws `svg` (already sized, see StretchSvg) at w x h pixels into `out`
// (ARGB8888, not premultiplied). False when librsvg is not there (`error`
// empty: draw it another way) or cannot draw the file (`error` says why).
bool RasteriseWithRsvg(const std::string& svg, int w, int h, SpritePixels& out, std::string& error);

// Opening librsvg and the libraries it brings takes a few milliseconds: a
// start that will draw its sprites (nothing kept in the cache folder `dir`
// yet) opens it on a thread of its own while the window is being made.
class RsvgPreload {
public:
    // Null when the cache folder already holds sprites.
    static std::unique_ptr<RsvgPreload> IfNothingKept(const std::string& dir);
    RsvgPreload();
    ~RsvgPreload(); // waits for the opening to end
    RsvgPreload(const RsvgPreload&) = delete;
    RsvgPreload& operator=(const RsvgPreload&) = delete;

private:
    std::thread thread_;
};

} // namespace zb::sdl
