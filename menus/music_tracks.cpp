/*
 * Looks up the sound manager's player for a music entry and picks the entry that suits the active
 * scene.
 */
#include "menus/music_tracks.h"

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/scene/scene_manager.h"
#include "services/audio_manager.h"
#include "services/scenes.h"

zb::AudioSource* MusicSource(zb::World& world, int entry) {
    AudioManager* manager = AudioManager::instance(world);
    // The negative check has to come before the cast below: -1 as a size_t would index far past
    // the end.
    if (!manager || entry < 0 || entry >= static_cast<int>(manager->sounds.size())) return nullptr;
    return manager->sounds[static_cast<size_t>(entry)].source;
}

int SceneMusicEntry(zb::World& world) {
    return world.scenes().activeSceneIndex() == kMainMenuScene ? AudioManager::kMenuMusic
                                                               : AudioManager::kGameMusic;
}

// A missing manager, entry or player counts as not playing.
bool IsMusicPlaying(zb::World& world, int entry) {
    const zb::AudioSource* source = MusicSource(world, entry);
    return source && source->isPlaying();
}
