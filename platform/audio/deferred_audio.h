#pragma once
// Sound whose device is opened once the game is already running (a window
// opens its sound device after the first frame is on screen, as opening it
// costs more than everything else up to that frame). Until the device comes,
// and for good when there is none, voices keep time as HeadlessAudio's do;
// when it comes, the voices still playing start on it from their beginning.
#include "platform/audio/audio_backend.h"
#include "platform/audio/headless_audio.h"

#include <memory>
#include <unordered_map>

namespace zb {

class DeferredAudio : public AudioBackend {
public:
    void Attach(std::unique_ptr<AudioBackend> device);
    AudioBackend* device() const { return device_.get(); }

    uint32_t Play(const ClipInfo& clip, float volume, bool loop) override;
    void Stop(uint32_t voice) override;
    bool IsPlaying(uint32_t voice) const override;
    void SetVolume(uint32_t voice, float volume) override;
    void Advance(double unscaledNow) override;

private:
    struct Waiting {
        uint32_t timed; // the voice in `keepTime_`
        ClipInfo clip;
        float volume;
        bool loop;
    };
    std::unique_ptr<AudioBackend> device_;
    HeadlessAudio keepTime_;
    // The device's voice behind `voice`, 0 when none.
    uint32_t Real(uint32_t voice) const;

    std::unordered_map<uint32_t, Waiting> waiting_; // before the device came
    // Voices started before the device came, now on it; later voices are
    // the device's own, shifted past these.
    std::unordered_map<uint32_t, uint32_t> moved_;
    uint32_t next_ = 1;
    double now_ = 0;
};

} // namespace zb
