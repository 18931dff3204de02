#pragma once
// Sound through SDL2_mixer: each started clip plays on a mixer channel of its
// own (channels are added when all are busy), so a voice is "playing" exactly
// while its channel still plays it.
#include "platform/audio/audio_backend.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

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

    // Where problems with a clip are reported (the world's log, once it exists).
    std::function<void(const std::string&)> onError;

private:
    MixerAudio() = default;
    Mix_Chunk* Chunk(const ClipInfo& clip);
    int FreeChannel();
    int ChannelOf(uint32_t voice) const;

    std::map<std::string, Mix_Chunk*> chunks_; // by path; nullptr: unreadable
    std::vector<uint32_t> channelVoice_;       // the voice each channel last started
    std::map<uint32_t, int> voiceChannel_;
    uint32_t next_ = 1;
};

} // namespace zb::sdl
