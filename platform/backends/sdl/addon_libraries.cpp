// SDL2_image, SDL2_ttf and SDL2_mixer opened the first time one of their
// functions is called, instead of by the dynamic loader at start-up. Between
// them they pull in some forty further libraries (codecs, a synthesiser,
// font shaping), and loading and relocating those cost the game half as much
// again as everything else up to its first frame; a start that draws from
// the sprite cache shows no text and has not opened the sound device yet
// needs none of them.
//
// Each function the game uses is defined here with the header's signature and
// forwards to the library's own. A library that cannot be opened makes its
// functions fail the documented way (null, -1), with SDL_GetError naming it.
#ifdef ZB_LAZY_SDL_ADDONS
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <string>

namespace {

class Library {
public:
    explicit Library(const char* file) : file_(file) {
        handle_ = SDL_LoadObject(file);
        if (!handle_) error_ = SDL_GetError();
    }
    template <class Fn> Fn Find(const char* name) const {
        return handle_ ? reinterpret_cast<Fn>(SDL_LoadFunction(handle_, name)) : nullptr;
    }
    // Says why `name` cannot be called.
    void Fail(const char* name) const {
        if (!handle_)
            SDL_SetError("cannot load %s: %s", file_, error_.c_str());
        else
            SDL_SetError("%s has no %s", file_, name);
    }

private:
    const char* file_;
    void* handle_ = nullptr;
    std::string error_;
};

// Opened once, on first use, from whichever thread gets there first.
const Library& Image() {
    static const Library lib(ZB_SDL_IMAGE_LIBRARY);
    return lib;
}
const Library& Ttf() {
    static const Library lib(ZB_SDL_TTF_LIBRARY);
    return lib;
}
const Library& Mixer() {
    static const Library lib(ZB_SDL_MIXER_LIBRARY);
    return lib;
}

} // namespace

// Looks the function up once; `fallback` is returned when it cannot be had.
#define ZB_FORWARD(LIB, NAME, FALLBACK, ...)                                                       \
    static const auto fn = LIB().Find<decltype(&NAME)>(#NAME);                                     \
    if (!fn) {                                                                                     \
        LIB().Fail(#NAME);                                                                         \
        return FALLBACK;                                                                           \
    }                                                                                              \
    return fn(__VA_ARGS__)

extern "C" {

SDL_Surface* SDLCALL IMG_Load(const char* file) {
    ZB_FORWARD(Image, IMG_Load, nullptr, file);
}
SDL_Surface* SDLCALL IMG_Load_RW(SDL_RWops* src, int freesrc) {
    ZB_FORWARD(Image, IMG_Load_RW, (freesrc && src ? SDL_RWclose(src) : 0, nullptr), src, freesrc);
}
SDL_Surface* SDLCALL IMG_LoadSizedSVG_RW(SDL_RWops* src, int width, int height) {
    ZB_FORWARD(Image, IMG_LoadSizedSVG_RW, nullptr, src, width, height);
}
int SDLCALL IMG_SavePNG(SDL_Surface* surface, const char* file) {
    ZB_FORWARD(Image, IMG_SavePNG, -1, surface, file);
}

int SDLCALL TTF_Init(void) {
    ZB_FORWARD(Ttf, TTF_Init, -1);
}
void SDLCALL TTF_Quit(void) {
    ZB_FORWARD(Ttf, TTF_Quit, );
}
TTF_Font* SDLCALL TTF_OpenFont(const char* file, int ptsize) {
    ZB_FORWARD(Ttf, TTF_OpenFont, nullptr, file, ptsize);
}
void SDLCALL TTF_CloseFont(TTF_Font* font) {
    ZB_FORWARD(Ttf, TTF_CloseFont, , font);
}
int SDLCALL TTF_SetFontSize(TTF_Font* font, int ptsize) {
    ZB_FORWARD(Ttf, TTF_SetFontSize, -1, font, ptsize);
}
int SDLCALL TTF_FontHeight(const TTF_Font* font) {
    ZB_FORWARD(Ttf, TTF_FontHeight, 0, font);
}
int SDLCALL TTF_FontLineSkip(const TTF_Font* font) {
    ZB_FORWARD(Ttf, TTF_FontLineSkip, 0, font);
}
int SDLCALL TTF_GlyphIsProvided32(TTF_Font* font, Uint32 ch) {
    ZB_FORWARD(Ttf, TTF_GlyphIsProvided32, 0, font, ch);
}
int SDLCALL TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) {
    ZB_FORWARD(Ttf, TTF_SizeUTF8, -1, font, text, w, h);
}
void SDLCALL TTF_SetFontWrappedAlign(TTF_Font* font, int align) {
    ZB_FORWARD(Ttf, TTF_SetFontWrappedAlign, , font, align);
}
SDL_Surface* SDLCALL TTF_RenderUTF8_Blended_Wrapped(TTF_Font* font, const char* text, SDL_Color fg,
                                                    Uint32 wrapLength) {
    ZB_FORWARD(Ttf, TTF_RenderUTF8_Blended_Wrapped, nullptr, font, text, fg, wrapLength);
}

int SDLCALL Mix_Init(int flags) {
    ZB_FORWARD(Mixer, Mix_Init, 0, flags);
}
void SDLCALL Mix_Quit(void) {
    ZB_FORWARD(Mixer, Mix_Quit, );
}
int SDLCALL Mix_QuerySpec(int* frequency, Uint16* format, int* channels) {
    ZB_FORWARD(Mixer, Mix_QuerySpec, 0, frequency, format, channels);
}
void SDLCALL Mix_SetPostMix(void(SDLCALL* mix_func)(void* udata, Uint8* stream, int len),
                            void* arg) {
    ZB_FORWARD(Mixer, Mix_SetPostMix, , mix_func, arg);
}
int SDLCALL Mix_OpenAudio(int frequency, Uint16 format, int channels, int chunksize) {
    ZB_FORWARD(Mixer, Mix_OpenAudio, -1, frequency, format, channels, chunksize);
}
void SDLCALL Mix_CloseAudio(void) {
    ZB_FORWARD(Mixer, Mix_CloseAudio, );
}
int SDLCALL Mix_AllocateChannels(int numchans) {
    ZB_FORWARD(Mixer, Mix_AllocateChannels, 0, numchans);
}
Mix_Chunk* SDLCALL Mix_LoadWAV_RW(SDL_RWops* src, int freesrc) {
    ZB_FORWARD(Mixer, Mix_LoadWAV_RW, (freesrc && src ? SDL_RWclose(src) : 0, nullptr), src,
               freesrc);
}
Mix_Chunk* SDLCALL Mix_LoadWAV(const char* file) {
    ZB_FORWARD(Mixer, Mix_LoadWAV, nullptr, file);
}
void SDLCALL Mix_FreeChunk(Mix_Chunk* chunk) {
    ZB_FORWARD(Mixer, Mix_FreeChunk, , chunk);
}
int SDLCALL Mix_PlayChannel(int channel, Mix_Chunk* chunk, int loops) {
    ZB_FORWARD(Mixer, Mix_PlayChannel, -1, channel, chunk, loops);
}
int SDLCALL Mix_Volume(int channel, int volume) {
    ZB_FORWARD(Mixer, Mix_Volume, 0, channel, volume);
}
int SDLCALL Mix_HaltChannel(int channel) {
    ZB_FORWARD(Mixer, Mix_HaltChannel, 0, channel);
}
int SDLCALL Mix_Playing(int channel) {
    ZB_FORWARD(Mixer, Mix_Playing, 0, channel);
}
Mix_Chunk* SDLCALL Mix_GetChunk(int channel) {
    ZB_FORWARD(Mixer, Mix_GetChunk, nullptr, channel);
}
Mix_Music* SDLCALL Mix_LoadMUS(const char* file) {
    ZB_FORWARD(Mixer, Mix_LoadMUS, nullptr, file);
}
void SDLCALL Mix_FreeMusic(Mix_Music* music) {
    ZB_FORWARD(Mixer, Mix_FreeMusic, , music);
}
int SDLCALL Mix_PlayMusic(Mix_Music* music, int loops) {
    ZB_FORWARD(Mixer, Mix_PlayMusic, -1, music, loops);
}
int SDLCALL Mix_HaltMusic(void) {
    ZB_FORWARD(Mixer, Mix_HaltMusic, 0);
}
int SDLCALL Mix_PlayingMusic(void) {
    ZB_FORWARD(Mixer, Mix_PlayingMusic, 0);
}
int SDLCALL Mix_VolumeMusic(int volume) {
    ZB_FORWARD(Mixer, Mix_VolumeMusic, 0, volume);
}

} // extern "C"
#endif
