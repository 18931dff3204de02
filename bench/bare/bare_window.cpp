// The reference for the window figures: the least an SDL program does to
// show a window. It opens a 1360x768 window (--size WxH: another) with the software renderer (the
// game's renderer), clears it, presents, and keeps presenting a cleared
// frame at 60 Hz for --seconds S (0: exit after the first present).
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    double seconds = 0;
    int width = 1360, height = 768;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--size") == 0 &&
            std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2)
            return 2;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return 1;
    const Uint64 freq = SDL_GetPerformanceFrequency(), period = freq / 60;
    const Uint64 start = SDL_GetPerformanceCounter();
    Uint64 next = start;
    for (bool open = true; open;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) open = false;
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        Uint64 now = SDL_GetPerformanceCounter();
        if (static_cast<double>(now - start) >= seconds * static_cast<double>(freq)) break;
        next += period;
        if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
