#pragma once
// One audio player: a clip with its volume and loop flag. Play() always starts
// from the beginning (also when already playing). The heard volume is
// `volume` times the listener volume, unless ignoreListenerVolume is set.
#include "platform/core/component.h"

#include <cstdint>
#include <string>

namespace zb {

class AudioSource : public Component {
public:
    std::string clip; // file name of a generated clip, e.g. "click.wav"
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool ignoreListenerVolume = false;
    // Name used in traces (the catalogue entry's name); the clip otherwise.
    std::string label;

    void Play();
    // Play(), unless the clip is still playing: then nothing changes but a
    // "suppressed" line in the trace. False when refused.
    bool PlayUnlessPlaying();
    void Stop();
    bool isPlaying() const;
    void SetIgnoreListenerVolume(bool ignore);
    void SetVolume(float v);
    // Re-applies the heard volume (after a listener volume change).
    void RefreshVolume();

    void Awake() override;
    void OnDestroy() override;

private:
    float HeardVolume() const;
    const std::string& TraceName() const { return label.empty() ? clip : label; }
    uint32_t voice_ = 0;
};

} // namespace zb
