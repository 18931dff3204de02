#include "services/audio_manager.h"

AudioManager* AudioManager::instance = nullptr;

void AudioManager::Awake() {}
void AudioManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
void AudioManager::Play(const std::string&) {}
void AudioManager::PlayClick(const std::string&) {}
void AudioManager::Stop(const std::string&) {}
void AudioManager::BgController(bool) {}
void AudioManager::KillAllSounds() {}
void AudioManager::Register(zb::Registry&) {}
