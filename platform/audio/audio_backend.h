#pragma once
// What plays sound. One voice per started clip; a voice id of 0 means nothing
// plays. The headless back end keeps each voice's position in unscaled time
// against the clip's length; the desktop one mixes for real.
#include <cstdint>
#include <string>

namespace zb {

struct ClipInfo {
    std::string name; // file name, e.g. "click.wav"
    std::string path; // full path; empty when the file is missing
    double seconds = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual uint32_t Play(const ClipInfo& clip, float volume, bool loop) = 0;
    virtual void Stop(uint32_t voice) = 0;
    virtual bool IsPlaying(uint32_t voice) const = 0;
    virtual void SetVolume(uint32_t voice, float volume) = 0;
    // Called once per frame with the unscaled time since start.
    virtual void Advance(double unscaledNow) { (void)unscaledNow; }
};

} // namespace zb
