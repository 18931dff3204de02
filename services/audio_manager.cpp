/*
 * Gives each entry of `sounds` its own audio source and plays or stops them by name, with one
 * manager kept across scenes. Awake claims that place by storing its id in GameState, where
 * instance looks it up, and OnDestroy gives it up. The source pointers tie the rest together:
 * Awake fills them, OnDestroy clears them, and the playing methods check them before use. Menu and
 * game music are reached by index, so the order of the entries matters.
 */
#include "services/audio_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/log.h"
#include "services/game_state.h"
#include "services/scenes.h"

AudioManager* AudioManager::instance(zb::World& world) {
    return world.Resolve<AudioManager>(GameState::Of(world).audioManager);
}

void AudioManager::Awake() {
    AudioManager* first = instance(world());
    if (first && first != this) {
        // The manager from the first scene is already running: this copy
        // builds nothing and goes away with its object.
        world().Destroy(object());
        return;
    }
    GameState::Of(world()).audioManager = id();
    object().MarkDontDestroyOnLoad();
    for (Sound& s : sounds) {
        zb::AudioSource& source = object().AddComponent<zb::AudioSource>();
        source.label = s.name;
        source.clip = s.clip;
        source.volume = s.volum;
        source.loop = s.loop;
        source.playOnAwake = s.playOnAwake;
        s.source = &source;
        // Reading the clip now reports a missing file at start-up rather than
        // at the first tap that plays it.
        world().audio().Clip(s.clip);
        // The player was awoken before its fields were set, so it cannot have
        // started itself.
        if (s.playOnAwake) source.Play();
    }
}

void AudioManager::OnDestroy() {
    // By id: a component being destroyed no longer resolves.
    zb::ComponentId& survivor = GameState::Of(world()).audioManager;
    // A surplus copy is destroyed too; the comparison keeps it from clearing the id of the manager
    // that stays.
    if (survivor == id()) survivor = {};
    for (Sound& s : sounds)
        s.source = nullptr;
}

// The first entry with this name and a source wins, so a later duplicate is not reached.
Sound* AudioManager::Find(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name && s.source) return &s;
    world().log().Error("Sound " + name + " not found");
    return nullptr;
}

bool AudioManager::HasMusic() {
    if (sounds.size() >= 2 && sounds[kMenuMusic].source && sounds[kGameMusic].source) return true;
    world().log().Error("AudioManager needs the menu and game music as its first two sounds");
    return false;
}

void AudioManager::Play(const std::string& name) {
    // Looked up before the mute test, so a wrong name is logged even while muted.
    Sound* s = Find(name);
    if (!s || isSoundMute) return;
    s->source->PlayUnlessPlaying();
}

void AudioManager::PlayClick(const std::string& name) {
    Sound* s = Find(name);
    if (!s || isSoundMute) return;
    s->source->Play();
}

void AudioManager::Stop(const std::string& name) {
    if (Sound* s = Find(name)) s->source->Stop();
}

void AudioManager::BgController(bool play) {
    if (!HasMusic()) return;
    if (play) {
        // Any scene other than the main menu gets the game music.
        const int entry =
            world().scenes().activeSceneIndex() == kMainMenuScene ? kMenuMusic : kGameMusic;
        sounds[entry].source->Play();
    } else {
        // Both are stopped, since the active scene may have changed after the music began.
        sounds[kMenuMusic].source->Stop();
        sounds[kGameMusic].source->Stop();
    }
}

void AudioManager::KillAllSounds() {
    // Starts past the music entries, so the music plays on.
    for (size_t i = kGameMusic + 1; i < sounds.size(); ++i)
        if (sounds[i].source) sounds[i].source->Stop();
}

// Names are registered as literal strings, so renaming a member leaves them unchanged. `source` is
// left out because Awake fills it.
void AudioManager::Register(zb::Registry& registry) {
    registry.Add<AudioManager>("AudioManager")
        .Records<Sound>("sounds", &AudioManager::sounds,
                        [](zb::RecordBuilder<Sound>& r) {
                            r.Field("name", &Sound::name)
                                .Field("clip", &Sound::clip)
                                .Field("volum", &Sound::volum)
                                .Field("loop", &Sound::loop)
                                .Field("playOnAwake", &Sound::playOnAwake);
                        })
        .Field("isSoundMute", &AudioManager::isSoundMute)
        .Method("BgController", &AudioManager::BgController)
        .Method("KillAllSounds", &AudioManager::KillAllSounds);
}
