#pragma once
// The settings panel: pause, music and sound switches, close and home. While
// it is open it holds the game (locked, paused, silent, the back key taken);
// closing it gives back only that, so a tool's own hold stays.
#include "platform/core/component.h"
#include "platform/core/modal.h"

namespace zb {
class Object;
class Registry;
} // namespace zb

class SettingHandler : public zb::Component {
public:
    // Exactly one picture of each switch is shown. Each picture is the
    // switch's button, so the visible one takes the tap.
    zb::Object* musicOn = nullptr;
    zb::Object* musicOff = nullptr;
    zb::Object* soundOn = nullptr;
    zb::Object* soundOff = nullptr;
    zb::Object* Setpanel = nullptr;
    zb::Object* Home = nullptr;
    bool musicActive = false;
    bool activeSound = false;

    void Start() override;
    // The back key opens the panel (pause) in a scene without an exit pop-up.
    void Update() override;
    void SettingPanel();
    void CrossBtn();
    void HomeButton();
    // 1: the music switch, 2: the sound switch.
    void SoundMusicBtnClicked(int ind);

    static void Register(zb::Registry& registry);

private:
    zb::ModalHold hold_;
};
