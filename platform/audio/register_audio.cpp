/*
 * Enters AudioSource and its public fields in the registry under string names; the private voice
 * id is not among them.
 */
#include "platform/audio/audio_source.h"
#include "platform/core/registry.h"
#include "platform/engine_types.h"

namespace zb {

void RegisterAudioTypes(Registry& r) {
    r.Add<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
        .Field("label", &AudioSource::label);
}

} // namespace zb
