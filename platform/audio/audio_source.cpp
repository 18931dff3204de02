/*
 * Plays one clip at a time through the shared back end; between calls the source keeps just the
 * voice id. Awake puts the source on the audio system's list, through which a listener volume
 * change reaches RefreshVolume, and OnDestroy takes it off again.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/world.h"
#include "platform/services/trace.h"

namespace zb {

float AudioSource::HeardVolume() const {
    float listener = ignoreListenerVolume ? 1.0f : world().audio().listenerVolume();
    return volume * listener;
}

void AudioSource::Play() {
    AudioSystem& audio = world().audio();
    // The old voice must go first: its id is overwritten next, and nothing could stop it
    // afterwards.
    if (voice_) audio.backend().Stop(voice_);
    voice_ = audio.backend().Play(audio.Clip(clip), HeardVolume(), loop);
    Trace& trace = world().trace();
    if (trace.enabled()) trace.Emit("sound", {{"op", "start"}, {"name", TraceName()}});
}

bool AudioSource::PlayUnlessPlaying() {
    if (!isPlaying()) {
        Play();
        return true;
    }
    Trace& trace = world().trace();
    if (trace.enabled()) trace.Emit("sound", {{"op", "suppressed"}, {"name", TraceName()}});
    return false;
}

void AudioSource::Stop() {
    if (!voice_) return;
    // Asked before the stop, as the answer is lost afterwards. A clip that had already run out
    // leaves no "stop" line.
    bool wasPlaying = isPlaying();
    world().audio().backend().Stop(voice_);
    voice_ = 0;
    Trace& trace = world().trace();
    if (wasPlaying && trace.enabled()) trace.Emit("sound", {{"op", "stop"}, {"name", TraceName()}});
}

bool AudioSource::isPlaying() const {
    // A clip that ends by itself leaves voice_ set, so the back end has the last word.
    return voice_ && world().audio().backend().IsPlaying(voice_);
}

void AudioSource::SetIgnoreListenerVolume(bool ignore) {
    ignoreListenerVolume = ignore;
    RefreshVolume();
}

void AudioSource::SetVolume(float v) {
    volume = v;
    RefreshVolume();
}

void AudioSource::RefreshVolume() {
    if (voice_) world().audio().backend().SetVolume(voice_, HeardVolume());
}

void AudioSource::Awake() {
    world().audio().Register(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDestroy() {
    if (voice_) world().audio().backend().Stop(voice_);
    voice_ = 0;
    // The system holds plain pointers, so a destroyed source must not stay listed.
    world().audio().Unregister(*this);
}

} // namespace zb
