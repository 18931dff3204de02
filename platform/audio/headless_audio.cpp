/*
 * Decides whether a voice is playing from the time last given to Advance, the voice's start and
 * its clip's length.
 */
#include "platform/audio/headless_audio.h"

namespace zb {

uint32_t HeadlessAudio::Play(const ClipInfo& clip, float volume, bool loop) {
    uint32_t id = next_++;
    voices_[id] = {now_, clip.seconds, loop, volume};
    return id;
}

void HeadlessAudio::Stop(uint32_t voice) {
    voices_.erase(voice);
}

bool HeadlessAudio::IsPlaying(uint32_t voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    // A 2-second clip started at 10 plays until just before 12. A clip of length 0 does not play,
    // even when looped.
    return v.loop ? v.seconds > 0 : now_ < v.start + v.seconds;
}

void HeadlessAudio::SetVolume(uint32_t voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

float HeadlessAudio::VolumeOf(uint32_t voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

} // namespace zb
