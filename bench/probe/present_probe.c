/* Loaded with LD_PRELOAD into a program under measurement (the game or the
 * bare window): counts presents (SDL_RenderPresent calls, and
 * SDL_UpdateWindowSurfaceRects calls, with which a program sends only the
 * parts of its window that changed) and notes when the first and
 * the last returned, so that both programs are measured the same way and
 * neither needs code of its own for it. Plain C, so that it brings no
 * library of its own into the program it measures.
 *   ZB_PROBE_FILE=PATH      at exit, PATH gets "first last presents settled
 *                           settled_presents": the first and last present
 *                           (CLOCK_MONOTONIC nanoseconds), how many there
 *                           were, and the same from the first present 2 s
 *                           after the first one (start-up left out); then,
 *                           after those 2 s, how many gaps between presents
 *                           were over 25 ms and the longest gap (ns); then
 *                           the longest frame of the first 10 s after the
 *                           first present and how many took over 25 ms
 *   ZB_PROBE_EXIT_AFTER=N   the process ends right after its Nth present
 */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static long long g_first, g_last, g_presents, g_settled, g_settledPresents, g_late, g_longest;

/* A frame, for a program that does not present every frame: from the first
 * SDL_PollEvent after one that found nothing (the start of the next frame's
 * event loop) to the next such call, less what the polling thread slept in
 * between. */
static long long g_frameStart, g_slept, g_longestFrame, g_slowFrames;
static int g_drained;
static pthread_t g_poller;

static long long Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

int SDL_PollEvent(SDL_Event* event) {
    typedef int (*Fn)(SDL_Event*);
    static Fn real;
    if (!real) real = (Fn)dlsym(RTLD_NEXT, "SDL_PollEvent");
    if (!real) return 0;
    if (g_drained || !g_frameStart) {
        const long long now = Now();
        if (g_frameStart && g_first && g_frameStart >= g_first &&
            g_frameStart - g_first < 10000000000LL) {
            const long long work = now - g_frameStart - g_slept;
            if (work > g_longestFrame) g_longestFrame = work;
            if (work > 25000000LL) ++g_slowFrames;
        }
        g_frameStart = now;
        g_slept = 0;
        g_poller = pthread_self();
    }
    const int got = real(event);
    g_drained = got == 0;
    return got;
}

static void Slept(long long from) {
    if (g_frameStart && pthread_equal(pthread_self(), g_poller)) g_slept += Now() - from;
}

int nanosleep(const struct timespec* duration, struct timespec* rest) {
    typedef int (*Fn)(const struct timespec*, struct timespec*);
    static Fn real;
    if (!real) real = (Fn)dlsym(RTLD_NEXT, "nanosleep");
    const long long from = Now();
    const int r = real ? real(duration, rest) : -1;
    Slept(from);
    return r;
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* t, struct timespec* rest) {
    typedef int (*Fn)(clockid_t, int, const struct timespec*, struct timespec*);
    static Fn real;
    if (!real) real = (Fn)dlsym(RTLD_NEXT, "clock_nanosleep");
    const long long from = Now();
    const int r = real ? real(clock, flags, t, rest) : -1;
    Slept(from);
    return r;
}

static void Write(void) {
    const char* path = getenv("ZB_PROBE_FILE");
    /* A helper the program started (a shell, a font lookup) presents
     * nothing and must not overwrite the program's figures. */
    if (!path || !*path || g_presents == 0) return;
    FILE* f = fopen(path, "w");
    if (!f) return;
    fprintf(f, "%lld %lld %lld %lld %lld %lld %lld %lld %lld\n", g_first, g_last, g_presents,
            g_settled, g_settledPresents, g_late, g_longest, g_longestFrame, g_slowFrames);
    fclose(f);
}

__attribute__((destructor)) static void AtExit(void) {
    Write();
}

static void Presented(void) {
    static long long exitAfter = -1;
    if (exitAfter < 0) {
        const char* v = getenv("ZB_PROBE_EXIT_AFTER");
        exitAfter = v ? atoll(v) : 0;
    }
    const long long previous = g_last;
    g_last = Now();
    if (g_settled && g_last - previous > 25000000LL) ++g_late;
    if (g_settled && g_last - previous > g_longest) g_longest = g_last - previous;
    if (g_presents++ == 0) g_first = g_last;
    if (!g_settled && g_last - g_first >= 2000000000LL) g_settled = g_last;
    if (g_settled) ++g_settledPresents;
    if (exitAfter > 0 && g_presents >= exitAfter) {
        Write();
        _exit(0);
    }
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    typedef void (*Fn)(SDL_Renderer*);
    static Fn real;
    if (!real) real = (Fn)dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (real) real(renderer);
    Presented();
}

/* SDL's own present calls this inside the library, past the probe: only the
 * program's calls are counted. */
int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    typedef int (*Fn)(SDL_Window*, const SDL_Rect*, int);
    static Fn real;
    if (!real) real = (Fn)dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int status = real ? real(window, rects, count) : -1;
    Presented();
    return status;
}
