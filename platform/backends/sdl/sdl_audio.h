#pragma once
// Sound through SDL2_mixer: each started clip plays on a mixer channel of its
// own (channels are added when all are busy), so a voice is "playing" exactly
// while its channel still plays it. A long looping clip (the music) is
// streamed from its file instead. The mix is made in floating point and
// goes through the master limiter on its way out, so it never clips however
// many sounds play at once.
#include "platform/audio/audio_backend.h"
#include "platform/audio/limiter.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace zb::sdl {

class MixerAudio : public AudioBackend {
public:
    // Opens the default audio device; nullptr with `error` when there is none.
    static std::unique_ptr<MixerAudio> Open(std::string& error);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    uint32_t Play(const ClipInfo& clip, float volume, bool loop) override;
    void Stop(uint32_t voice) override;
    bool IsPlaying(uint32_t voice) const override;
    void SetVolume(uint32_t voice, float volume) override;

    // Frees every clip no channel is playing (a new scene plays its own;
    // one needed again is read again).
    void ReleaseIdle();

    // Where problems with a clip are reported (the world's log, once it exists).
    std::function<void(const std::string&)> onError;

private:
    MixerAudio() = default;
    Mix_Chunk* Chunk(const ClipInfo& clip);
    int FreeChannel();
    int ChannelOf(uint32_t voice) const;
    uint32_t PlayStreamed(const ClipInfo& clip, float volume);
    void StopMusic();
    // SDL_mixer's post-mix hook, on the audio thread: the mixed block
    // through the limiter.
    static void PostMix(void* self, unsigned char* stream, int bytes);

    std::unique_ptr<Limiter> limiter_;         // touched only on the audio thread once open
    std::map<std::string, Mix_Chunk*> chunks_; // by path; nullptr: unreadable
    std::vector<uint32_t> channelVoice_;       // the voice each channel last started
    std::map<uint32_t, int> voiceChannel_;
    uint32_t next_ = 1;
    Mix_Music* music_ = nullptr; // the one streamed track
    uint32_t musicVoice_ = 0;
};

} // namespace zb::sdl
