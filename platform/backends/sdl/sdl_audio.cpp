#include "platform/backends/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <unistd.h>
#define ZB_QUIET_STDERR 1
#endif

namespace zb::sdl {

namespace {
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;
// Looping clips at least this long are streamed (the music).
constexpr double kStreamedSeconds = 10;

int MixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
// On a machine without a sound card, ALSA's library prints a page of its
// own errors while SDL looks for a device; the game reports the outcome in
// one line instead.
class QuietStderr {
public:
    QuietStderr() {
#ifdef ZB_QUIET_STDERR
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        int null = open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#ifdef ZB_QUIET_STDERR
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

#ifdef ZB_QUIET_STDERR
private:
    int saved_ = -1;
#endif
};

} // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(std::string& error) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Floating point, so that sounds added together are not cut at full
    // scale before the limiter sees them.
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, AUDIO_F32SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Loads the Vorbis decoder now rather than at the first Ogg clip; a
    // mixer without it still plays the WAVE clips, and each Ogg clip that
    // fails says why when it is first played.
    Mix_Init(MIX_INIT_OGG);
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_F32SYS) {
        audio->limiter_ = std::make_unique<Limiter>(rate, channels);
        Mix_SetPostMix(&MixerAudio::PostMix, audio.get());
    }
    audio->channelVoice_.assign(static_cast<size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    return audio;
}

MixerAudio::~MixerAudio() {
    Mix_SetPostMix(nullptr, nullptr);
    StopMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::PostMix(void* self, unsigned char* stream, int bytes) {
    auto* audio = static_cast<MixerAudio*>(self);
    if (!audio->limiter_ || bytes <= 0) return;
    const size_t samples = static_cast<size_t>(bytes) / sizeof(float);
    // The block is SDL's, aligned for its float samples.
    audio->limiter_->Process(reinterpret_cast<float*>(stream),
                             samples / static_cast<size_t>(audio->limiter_->channels()));
}

Mix_Chunk* MixerAudio::Chunk(const ClipInfo& clip) {
    if (clip.path.empty()) return nullptr; // missing: the audio system said so
    auto it = chunks_.find(clip.path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
    if (!chunk && onError)
        onError("Audio clip " + clip.name + " cannot be played: " + Mix_GetError());
    chunks_.emplace(clip.path, chunk);
    return chunk;
}

void MixerAudio::ReleaseIdle() {
    std::set<Mix_Chunk*> busy;
    for (int ch = 0; ch < static_cast<int>(channelVoice_.size()); ++ch)
        if (Mix_Playing(ch)) busy.insert(Mix_GetChunk(ch));
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        // An unreadable clip stays known, so that it is reported once.
        if (it->second && !busy.count(it->second)) {
            Mix_FreeChunk(it->second);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

int MixerAudio::FreeChannel() {
    int count = static_cast<int>(channelVoice_.size());
    for (int ch = 0; ch < count; ++ch)
        if (!Mix_Playing(ch)) return ch;
    if (count >= kMaxChannels) return -1;
    int grown = Mix_AllocateChannels(std::min(count * 2, kMaxChannels));
    channelVoice_.resize(static_cast<size_t>(grown), 0);
    return grown > count ? count : -1;
}

// A long looping track is decoded as it plays rather than held whole: as a
// clip it would take four times its file's size, in the device's format,
// for as long as it is loaded. SDL_mixer streams one track at a time.
uint32_t MixerAudio::PlayStreamed(const ClipInfo& clip, float volume) {
    if (music_) StopMusic();
    music_ = Mix_LoadMUS(clip.path.c_str());
    if (!music_) {
        if (onError) onError("Audio clip " + clip.name + " cannot be played: " + Mix_GetError());
        return 0;
    }
    Mix_VolumeMusic(MixVolume(volume));
    if (Mix_PlayMusic(music_, -1) != 0) {
        StopMusic();
        return 0;
    }
    musicVoice_ = next_++;
    return musicVoice_;
}

void MixerAudio::StopMusic() {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    musicVoice_ = 0;
}

uint32_t MixerAudio::Play(const ClipInfo& clip, float volume, bool loop) {
    if (loop && clip.seconds >= kStreamedSeconds && !clip.path.empty() &&
        (!music_ || !Mix_PlayingMusic()))
        return PlayStreamed(clip, volume);
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return 0;
    int ch = FreeChannel();
    if (ch < 0) return 0;
    Mix_Volume(ch, MixVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) return 0;
    uint32_t voice = next_++;
    if (uint32_t old = channelVoice_[static_cast<size_t>(ch)]) voiceChannel_.erase(old);
    channelVoice_[static_cast<size_t>(ch)] = voice;
    voiceChannel_[voice] = ch;
    return voice;
}

int MixerAudio::ChannelOf(uint32_t voice) const {
    auto it = voiceChannel_.find(voice);
    return it == voiceChannel_.end() ? -1 : it->second;
}

void MixerAudio::Stop(uint32_t voice) {
    if (voice && voice == musicVoice_) return StopMusic();
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[static_cast<size_t>(ch)] = 0;
    voiceChannel_.erase(voice);
}

bool MixerAudio::IsPlaying(uint32_t voice) const {
    if (voice && voice == musicVoice_) return Mix_PlayingMusic() != 0;
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch);
}

void MixerAudio::SetVolume(uint32_t voice, float volume) {
    if (voice && voice == musicVoice_) {
        Mix_VolumeMusic(MixVolume(volume));
        return;
    }
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

} // namespace zb::sdl
