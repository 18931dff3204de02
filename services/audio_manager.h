#pragma once
// The game's one sound manager: the sound catalogue, one audio player per
// entry, and play / stop by name. Entries 0 and 1 are the menu and game music.
// The first manager survives scene loads; a copy in a later scene destroys
// itself at creation.
#include "platform/core/component.h"

#include <string>
#include <vector>

namespace zb {
class AudioSource;
class Registry;
} // namespace zb

struct Sound {
    std::string name;
    std::string clip; // generated clip file, e.g. "click.wav"
    float volum = 1;
    bool loop = false;
    bool playOnAwake = false;
    zb::AudioSource* source = nullptr; // created by the manager
};

class AudioManager : public zb::Component {
public:
    std::vector<Sound> sounds;
    bool isSoundMute = false;
    static AudioManager* instance;

    void Awake() override;
    void OnDestroy() override;

    void Play(const std::string& name);
    void PlayClick(const std::string& name);
    void Stop(const std::string& name);
    void BgController(bool play);
    void KillAllSounds();

    static void Register(zb::Registry& registry);
};
