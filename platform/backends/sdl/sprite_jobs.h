#pragma once
// A sprite to be drawn from its file on a worker thread (see
// SpriteCache::MakeAll), and how many such threads can make headway.
#include "platform/backends/sdl/sprite_pixels.h"

#include <string>

namespace zb::sdl {

// The cores this process may run on (its affinity, not all the machine's),
// at least 1.
unsigned UsableCores();

struct SpriteJob {
    std::string name, data; // file name, and the file's content
    int w = 0, h = 0;
    bool svg = false;
    SpritePixels pixels;
    std::string error;
    bool ok = false;
    bool stored = false; // kept on disk already
};

} // namespace zb::sdl
