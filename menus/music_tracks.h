#pragma once
// The two background music players of the sound manager: catalogue entry 0
// (the menu track) and entry 1 (the game track).
namespace zb {
class AudioSource;
class World;
} // namespace zb

// The player of music entry `entry` (AudioManager::kMenuMusic or kGameMusic); nullptr when there is
// no sound manager or the catalogue lacks the entry.
zb::AudioSource* MusicSource(zb::World& world, int entry);
// The track of the active scene: the menu track in the main menu, the game
// track everywhere else.
int SceneMusicEntry(zb::World& world);
bool IsMusicPlaying(zb::World& world, int entry);
