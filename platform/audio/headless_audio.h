#pragma once
// Audio that keeps time but makes no sound: a voice plays for its clip's
// length of unscaled time (for ever when looped), so "is it still playing" is
// answered as it would be with a real mixer.
#include "platform/audio/audio_backend.h"

#include <unordered_map>

namespace zb {

class HeadlessAudio : public AudioBackend {
public:
    uint32_t Play(const ClipInfo& clip, float volume, bool loop) override;
    void Stop(uint32_t voice) override;
    bool IsPlaying(uint32_t voice) const override;
    void SetVolume(uint32_t voice, float volume) override;
    void Advance(double unscaledNow) override { now_ = unscaledNow; }
    float VolumeOf(uint32_t voice) const;

private:
    struct Voice {
        double start = 0, seconds = 0;
        bool loop = false;
        float volume = 1;
    };
    std::unordered_map<uint32_t, Voice> voices_;
    uint32_t next_ = 1;
    double now_ = 0;
};

} // namespace zb
