#include "menus/setting_handler.h"

#include "ads/game_manager.h"
#include "gameplay/collision_teeth.h"
#include "menus/exit_pop_up.h"
#include "menus/loading_scene.h"
#include "menus/music_tracks.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/scene/scene_manager.h"
#include "platform/time/time.h"
#include "services/audio_manager.h"

namespace {

void Show(zb::Object* shown, zb::Object* hidden) {
    if (shown) shown->SetActive(true);
    if (hidden) hidden->SetActive(false);
}

void Click() {
    if (AudioManager::instance) AudioManager::instance->Play("Click");
}

} // namespace

void SettingHandler::Start() {
    // The pictures follow the live state: music and mute are not stored.
    if (IsMusicPlaying(SceneMusicEntry(world())))
        Show(musicOn, musicOff);
    else
        Show(musicOff, musicOn);
    if (AudioManager::instance && AudioManager::instance->isSoundMute)
        Show(soundOff, soundOn);
    else
        Show(soundOn, soundOff);
}

void SettingHandler::Update() {
    // The main menu answers the back key with its exit pop-up instead. While
    // the panel is open, or a pop-up or a scripted step holds the input, the
    // key does nothing: the panel closes with its own button.
    if (!world().input().GetKeyDown(zb::Key::Escape)) return;
    if (!Setpanel || Setpanel->activeSelf() || isDrag || world().time().timeScale() == 0) return;
    if (world().FindComponent<ExitPopUp>()) return;
    SettingPanel();
}

void SettingHandler::SettingPanel() {
    Click();
    GameManager::stopEscacpe = false;
    isDrag = true;
    world().time().SetTimeScale(0);
    if (Setpanel) Setpanel->SetActive(true);
    // Only the music stays audible while the game is paused; this is never
    // undone, so from now on the music ignores the listener volume.
    for (int entry : {AudioManager::kGameMusic, AudioManager::kMenuMusic})
        if (zb::AudioSource* music = MusicSource(entry)) music->SetIgnoreListenerVolume(true);
    world().audio().SetListenerVolume(0);
}

void SettingHandler::CrossBtn() {
    GameManager::stopEscacpe = true;
    Click();
    isDrag = false;
    world().time().SetTimeScale(1);
    if (Setpanel) Setpanel->SetActive(false);
    world().audio().SetListenerVolume(1);
}

void SettingHandler::HomeButton() {
    GameManager::homeBtn = true;
    isDrag = false;
    world().time().SetTimeScale(1);
    world().audio().SetListenerVolume(1);
    LoadingScene::sceneInd = 0;
    world().scenes().LoadScene(1);
    Click();
    Collision_Teeth::completedTask = 0;
}

void SettingHandler::SoundMusicBtnClicked(int ind) {
    Click();
    AudioManager* audio = AudioManager::instance;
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
        const bool wasPlaying = IsMusicPlaying(SceneMusicEntry(world()));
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
