// zb_icon IN.svg SIZE OUT.png: draws an SVG picture as a square PNG of SIZE
// pixels (the web page's icons, made at build time).
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: zb_icon IN.svg SIZE OUT.png\n");
        return 2;
    }
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    // A leftover character at `end` rejects input such as "64px", and an empty argument yields 0,
    // which fails the lower bound. The range also guarantees that the casts to int fit.
    if (!end || *end || size < 16 || size > 4096) {
        std::fprintf(stderr, "zb_icon: SIZE must be 16 to 4096 pixels, not '%s'\n", argv[2]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    SDL_Surface* picture =
        in ? IMG_LoadSizedSVG_RW(in, static_cast<int>(size), static_cast<int>(size)) : nullptr;
    if (in) SDL_RWclose(in);
    if (!picture) {
        // IMG_GetError is SDL_GetError under another name, so it covers a failed open as well.
        std::fprintf(stderr, "zb_icon: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    // Written under a temporary name and renamed once complete, so a failed save leaves no partial
    // PNG at the final path.
    const std::string temp = std::string(argv[3]) + ".part";
    const bool saved = IMG_SavePNG(picture, temp.c_str()) == 0;
    SDL_FreeSurface(picture);
    if (!saved || std::rename(temp.c_str(), argv[3]) != 0) {
        std::fprintf(stderr, "zb_icon: cannot write %s: %s\n", argv[3], IMG_GetError());
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
