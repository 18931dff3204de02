/*
 * Looks up clips by file name, reading each file's length once and keeping the result, and passes
 * listener volume changes on to the registered sources.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/clip_file.h"
#include "platform/core/world.h"
#include "platform/services/log.h"

#include <algorithm>

namespace zb {

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend, std::string soundsDir)
    : world_(world), backend_(std::move(backend)), soundsDir_(std::move(soundsDir)) {}

const ClipInfo& AudioSystem::Clip(const std::string& name) {
    // Failed clips are kept too, with an empty path and length 0, so a file that turns up later is
    // not noticed.
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    ClipInfo info;
    info.name = name;
    // Clip names are file names inside the sounds folder, never paths.
    bool safe = !name.empty() && name.find('/') == std::string::npos &&
                name.find('\\') == std::string::npos && name != "." && name != "..";
    if (safe) {
        std::string path = soundsDir_ + "/" + name;
        std::string error;
        if (auto seconds = ReadClipSeconds(path, &error)) {
            info.path = path;
            info.seconds = *seconds;
        } else {
            world_.log().Error("Audio clip " + name + " unreadable: " + error);
        }
    } else {
        world_.log().Error("Audio clip name '" + name + "' is not a file name");
    }
    // Map entries stay where they are as others are added, so the returned reference remains
    // valid.
    return clips_.emplace(name, info).first->second;
}

void AudioSystem::SetListenerVolume(float v) {
    // Out-of-range values are pulled in, 1.5 to 1, before the sources recompute their heard
    // volume.
    listenerVolume_ = std::clamp(v, 0.0f, 1.0f);
    for (AudioSource* s : sources_)
        s->RefreshVolume();
}

void AudioSystem::Unregister(AudioSource& s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &s), sources_.end());
}

} // namespace zb
