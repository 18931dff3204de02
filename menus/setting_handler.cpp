#include "menus/setting_handler.h"

#include "menus/exit_pop_up.h"
#include "menus/music_tracks.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "services/audio_manager.h"
#include "services/game_state.h"
#include "services/scenes.h"

namespace {

// Swaps a pair of on and off pictures; either may be missing from the scene.
void Show(zb::Object* shown, zb::Object* hidden) {
    if (shown) shown->SetActive(true);
    if (hidden) hidden->SetActive(false);
}

void Click(zb::World& world) {
    if (AudioManager* audio = AudioManager::instance(world)) audio->Play("Click");
}

} // namespace

void SettingHandler::Start() {
    // The pictures follow the live state: music and mute are not stored.
    if (IsMusicPlaying(world(), SceneMusicEntry(world())))
        Show(musicOn, musicOff);
    else
        Show(musicOff, musicOn);
    if (AudioManager* audio = AudioManager::instance(world()); audio && audio->isSoundMute)
        Show(soundOff, soundOn);
    else
        Show(soundOn, soundOff);
}

void SettingHandler::Update() {
    // The main menu answers the back key with its exit pop-up instead. While
    // the panel is open, or a pop-up or a scripted step holds the input, the
    // key does nothing: the panel closes with its own button.
    if (!world().input().GetKeyDown(zb::Key::Escape)) return;
    if (!Setpanel || Setpanel->activeSelf() || world().modal().locked()) return;
    if (world().FindComponent<ExitPopUp>()) return;
    SettingPanel();
}

void SettingHandler::SettingPanel() {
    Click(world());
    // Only the music stays audible while the game is paused; this is never
    // undone, so from now on the music ignores the listener volume.
    for (int entry : {AudioManager::kGameMusic, AudioManager::kMenuMusic})
        if (zb::AudioSource* music = MusicSource(world(), entry))
            music->SetIgnoreListenerVolume(true);
    if (!hold_) hold_ = world().modal().Hold("settings", zb::Modal::kPanel);
    if (Setpanel) Setpanel->SetActive(true);
}

void SettingHandler::CrossBtn() {
    Click(world());
    hold_.End();
    if (Setpanel) Setpanel->SetActive(false);
}

void SettingHandler::HomeButton() {
    GameState& state = GameState::Of(world());
    state.homeBtn = true;
    hold_.End();
    state.sceneInd = kMainMenuScene;
    world().scenes().LoadScene(kLoadingScene);
    Click(world());
    state.completedTask = 0;
}

void SettingHandler::SoundMusicBtnClicked(int ind) {
    Click(world());
    AudioManager* audio = AudioManager::instance(world());
    if (ind == 2 && audio) {
        const bool wasMuted = audio->isSoundMute;
        activeSound = !wasMuted;
        if (wasMuted) {
            Show(soundOn, soundOff);
            audio->isSoundMute = activeSound;
        } else {
            Show(soundOff, soundOn);
            audio->isSoundMute = activeSound;
            audio->KillAllSounds();
        }
    } else if (ind == 1 && audio) {
        const bool wasPlaying = IsMusicPlaying(world(), SceneMusicEntry(world()));
        musicActive = !wasPlaying;
        if (wasPlaying) {
            Show(musicOff, musicOn);
            audio->BgController(false);
        } else {
            Show(musicOn, musicOff);
            audio->BgController(true);
        }
    }
}

void SettingHandler::Register(zb::Registry& registry) {
    registry.Add<SettingHandler>("SettingHandler")
        .Field("musicOn", &SettingHandler::musicOn)
        .Field("musicOff", &SettingHandler::musicOff)
        .Field("soundOn", &SettingHandler::soundOn)
        .Field("soundOff", &SettingHandler::soundOff)
        .Field("Setpanel", &SettingHandler::Setpanel)
        .Field("Home", &SettingHandler::Home)
        .Method("SettingPanel", &SettingHandler::SettingPanel)
        .Method("CrossBtn", &SettingHandler::CrossBtn)
        .Method("HomeButton", &SettingHandler::HomeButton)
        .Method("SoundMusicBtnClicked", &SettingHandler::SoundMusicBtnClicked);
}
