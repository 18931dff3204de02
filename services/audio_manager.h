#pragma once
// The game's one sound manager: the sound catalogue, one audio player per
// entry, and play / stop by name. Entries 0 and 1 are the menu and game music.
// The first manager survives scene loads; a copy in a later scene destroys
// itself at creation. Everyone reaches it through `instance(world)`.
#include "platform/core/component.h"

#include <string>
#include <vector>

namespace zb {
class AudioSource;
class Registry;
class World;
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
    static constexpr int kMenuMusic = 0;
    static constexpr int kGameMusic = 1;

    std::vector<Sound> sounds;
    bool isSoundMute = false;
    // The surviving manager of this world, or nullptr.
    static AudioManager* instance(zb::World& world);

    void Awake() override;
    void OnDestroy() override;

    // Starts an effect unless it is already playing (or effects are muted).
    void Play(const std::string& name);
    // Starts an effect from the beginning, also when it is playing.
    void PlayClick(const std::string& name);
    // Stops an effect; works while muted too.
    void Stop(const std::string& name);
    // true: the music of the active scene (menu track in the main menu, the
    // game track elsewhere), restarted; false: both tracks stopped.
    void BgController(bool play);
    // Stops every effect; the music plays on.
    void KillAllSounds();

    static void Register(zb::Registry& registry);

private:
    // The first entry called `name` with a player, or nullptr (logged).
    Sound* Find(const std::string& name);
    bool HasMusic();
};
