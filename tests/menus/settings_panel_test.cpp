// The settings panel: pausing, the music and sound switches and the way
// home, as a player meets them.
#include "menus/menu_harness.h"
#include "platform/audio/audio_system.h"
#include "platform/time/time.h"

namespace zbtest {
namespace {

const std::string kPanel = "SettingsCanvas/SettingPanel";

// Opens the panel by a tap as a player does, so it depends on the button being on show and not
// covered.
void OpenPanel(MenuRun& run) {
    run.Tap("SettingsCanvas/SettingsButton");
}

} // namespace

TEST(SettingsPanel, OpeningPausesAndSilencesEffectsButNotTheMusic) {
    MenuRun run;
    run.ToSelection();
    ASSERT_TRUE(run.GameMusic());
    OpenPanel(run);
    EXPECT_TRUE(run.Shown(kPanel));
    EXPECT_TRUE(GameState::Of(run.w()).isDrag());
    EXPECT_TRUE(run.w().modal().backKeyTaken());
    EXPECT_EQ(run.w().time().timeScale(), 0.0f);
    // The listener volume silences every source that does not ignore it. The music source is
    // exempt and plays on, while the click is not and falls silent.
    EXPECT_EQ(run.w().audio().listenerVolume(), 0.0f);
    EXPECT_TRUE(run.GameMusic());
    EXPECT_TRUE(run.Source("Game Music")->ignoreListenerVolume);
    EXPECT_FALSE(run.Source("Click")->ignoreListenerVolume);

    // Taps behind the panel reach nothing.
    run.Tap("SelectionCanvas/RightArrow");
    EXPECT_TRUE(run.Shown("SelectionCanvas/Panda"));

    // Clears any click left from opening the panel, so the check further down hears the close
    // button's own.
    run.Silence("Click");
    run.Tap(kPanel + "/CloseButton");
    EXPECT_FALSE(run.Shown(kPanel));
    EXPECT_FALSE(GameState::Of(run.w()).isDrag());
    EXPECT_FALSE(run.w().modal().backKeyTaken());
    EXPECT_EQ(run.w().time().timeScale(), 1.0f);
    EXPECT_EQ(run.w().audio().listenerVolume(), 1.0f);
    EXPECT_TRUE(run.Playing("Click"));
    EXPECT_TRUE(run.Source("Game Music")->ignoreListenerVolume) << "for the rest of the run";
}

TEST(SettingsPanel, TheSoundSwitchStopsEffectsAtOnceAndKeepsThemSilent) {
    MenuRun run;
    run.ToTreatment();
    // A sound that is under way when the switch is used, to show that muting stops it and does not
    // only block later ones.
    AudioManager::instance(run.w())->Play("Tooth Brush Sound");
    ASSERT_TRUE(run.Playing("Tooth Brush Sound"));
    OpenPanel(run);
    // The button on show names the present state: tapping SoundOn turns the effects off and puts
    // SoundOff in its place. The music switch works the same way.
    run.Tap(kPanel + "/SoundOn");
    EXPECT_FALSE(run.Playing("Tooth Brush Sound"));
    EXPECT_TRUE(AudioManager::instance(run.w())->isSoundMute);
    EXPECT_TRUE(run.Shown(kPanel + "/SoundOff"));
    EXPECT_FALSE(run.Shown(kPanel + "/SoundOn"));
    EXPECT_TRUE(run.GameMusic());
    // Play must have no effect while muted. The same sound is played again after unmuting, which
    // shows that the switch kept it silent.
    AudioManager::instance(run.w())->Play("Task Complete");
    EXPECT_FALSE(run.Playing("Task Complete"));

    run.Tap(kPanel + "/SoundOff");
    EXPECT_FALSE(AudioManager::instance(run.w())->isSoundMute);
    EXPECT_TRUE(run.Shown(kPanel + "/SoundOn"));
    EXPECT_FALSE(run.Playing("Tooth Brush Sound")) << "nothing that was stopped restarts";
    AudioManager::instance(run.w())->Play("Task Complete");
    EXPECT_TRUE(run.Playing("Task Complete"));
}

TEST(SettingsPanel, MusicOffStaysOffAcrossTheLoadingScreenUntilSwitchedOn) {
    MenuRun run;
    run.ToSelection();
    OpenPanel(run);
    run.Tap(kPanel + "/MusicOn");
    EXPECT_FALSE(run.GameMusic());
    EXPECT_FALSE(run.MenuMusic());
    EXPECT_TRUE(run.Shown(kPanel + "/MusicOff"));
    run.Tap(kPanel + "/SoundOn");
    run.Tap(kPanel + "/CloseButton");

    run.Tap("SelectionCanvas/Panda");
    // Up to 1.3 s for the choice of an animal to leave the selection, then 4.1 s for the loading
    // screen to reach the treatment.
    run.Run(1.3 + 4.1);
    ASSERT_EQ(run.scene(), 3);
    EXPECT_FALSE(run.GameMusic());
    EXPECT_FALSE(run.MenuMusic());

    // A scene that starts with the music off and effects muted says so.
    GameState::Of(run.w()).sceneInd = 2;
    // Scene 1 is the loading screen, which goes on to the scene in sceneInd, so that has to be set
    // before the load.
    run.w().scenes().LoadScene(1);
    run.Run(4.2);
    ASSERT_EQ(run.scene(), 2);
    EXPECT_FALSE(run.GameMusic());
    run.WaitForAds(); // the third pass asked for one
    OpenPanel(run);
    // This panel belongs to a newly loaded scene, so its buttons must be set from the kept state
    // and not from their defaults.
    EXPECT_TRUE(run.Shown(kPanel + "/MusicOff"));
    EXPECT_TRUE(run.Shown(kPanel + "/SoundOff"));
    run.Tap(kPanel + "/MusicOff");
    // Switching on starts the music that belongs to this scene, not the menu's.
    EXPECT_TRUE(run.GameMusic());
    EXPECT_FALSE(run.MenuMusic());
    EXPECT_TRUE(run.Shown(kPanel + "/MusicOn"));
}

TEST(SettingsPanel, HomeFromTheTreatmentRunsTimeAgainAndAsksForOneInterstitialUncounted) {
    MenuRun run;
    run.ToTreatment();
    // Noted before going home, to show below that this passage through the loading screen leaves
    // the count as it was.
    const int counter = GameState::Of(run.w()).sceneCounter;
    GameState::Of(run.w()).completedTask = 3;

    OpenPanel(run);
    ASSERT_EQ(run.w().time().timeScale(), 0.0f);
    run.Tap(kPanel + "/HomeButton");
    // Checked before the next step: the tap itself lifts the pause, while the change to the
    // loading screen shows only a frame later.
    EXPECT_EQ(run.w().time().timeScale(), 1.0f);
    EXPECT_EQ(run.w().audio().listenerVolume(), 1.0f);
    EXPECT_FALSE(GameState::Of(run.w()).isDrag());
    EXPECT_EQ(GameState::Of(run.w()).completedTask, 0);
    run.Step();
    ASSERT_EQ(run.scene(), 1);
    EXPECT_TRUE(run.Shown("LoadingCanvas/LoadingAd"));

    // Halfway through the loading screen the interstitial has been shown once and homeBtn is
    // cleared, so the next passage is not taken for another way home.
    run.Run(2.1);
    EXPECT_EQ(run.AdCalls("show", "interstitial"), 1);
    EXPECT_FALSE(GameState::Of(run.w()).homeBtn);
    EXPECT_EQ(GameState::Of(run.w()).sceneCounter, counter);
    run.Run(2);
    EXPECT_EQ(run.scene(), 0);
    EXPECT_TRUE(run.MenuMusic());
    EXPECT_FALSE(run.GameMusic());
    EXPECT_TRUE(zb::AdOverlayOf(run.w()).bannerShown);
    // Still one after reaching the main menu: arriving there shows no second interstitial.
    EXPECT_EQ(run.AdCalls("show", "interstitial"), 1);
}

} // namespace zbtest
