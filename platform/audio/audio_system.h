#pragma once
// The audio state shared by all players: the back end, the clip catalogue on
// disk and the global listener volume.
#include "platform/audio/audio_backend.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zb {

class AudioSource;
class World;

class AudioSystem {
public:
    AudioSystem(World& world, std::unique_ptr<AudioBackend> backend, std::string soundsDir);
    AudioBackend& backend() { return *backend_; }
    // Clip info by file name; a missing or unreadable clip is logged once and
    // has length 0.
    const ClipInfo& Clip(const std::string& name);

    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float v);

    void Register(AudioSource& s) { sources_.push_back(&s); }
    void Unregister(AudioSource& s);

private:
    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    std::string soundsDir_;
    std::map<std::string, ClipInfo> clips_;
    std::vector<AudioSource*> sources_;
    float listenerVolume_ = 1;
};

} // namespace zb
