#pragma once
// Text labels rendered with SDL2_ttf, white (tinted at draw time), kept as
// textures until the cache grows past a few hundred labels.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace zb {
class Log;
}

namespace zb::sdl {

struct Label {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0; // the frame it was last drawn in
};

class TextCache {
public:
    // An empty `fontPath` draws no text (the error was reported when the
    // font was looked for).
    TextCache(SDL_Renderer* renderer, std::string fontPath);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // `text` at `pixels` high, centred lines wrapped at `wrap` pixels; made
    // smaller when it would not fit `fit` pixels of height, so that a label
    // never spills over its neighbours.
    const Label* Get(std::string_view text, int pixels, int wrap, int fit, Log& log);
    void Clear();
    // Called after each drawn frame: labels not drawn for five seconds go.
    void EndFrame();

private:
    struct Key {
        std::string text;
        int pixels, wrap, fit;
    };
    struct KeyRef {
        std::string_view text;
        int pixels, wrap, fit;
    };
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return std::tie(a.pixels, a.wrap, a.fit, a.text) <
                   std::tie(b.pixels, b.wrap, b.fit, b.text);
        }
    };
    TTF_Font* Font(int pixels, Log& log);
    bool Start(Log& log);

    SDL_Renderer* renderer_;
    std::string fontPath_;
    enum class Started { NotYet, Yes, Failed } started_ = Started::NotYet;
    bool reported_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Label, KeyLess> labels_;
    uint64_t frame_ = 0;
};

} // namespace zb::sdl
