// The counted rate-us pop-up of the animal selection, over several starts of
// the scene and of the app.
#include "menus/menu_harness.h"
#include "menus/rate_us_script.h"
#include "platform/audio/audio_system.h"
#include "platform/render/image.h"
#include "platform/services/application.h"
#include "platform/time/time.h"

namespace zbtest {
namespace {

const std::string kPopUp = "RateUsCanvas/RateUsPopUp";

// One more start of the selection scene; true when the pop-up came up.
bool StartSelection(MenuRun& run, bool first = false) {
    // Launch has already loaded the scene for the first start, so that one only needs the wait.
    // Later starts load scene 2 again, which is what adds to the count.
    if (!first) {
        run.w().scenes().LoadNow(2);
        run.Step();
    }
    run.Run(0.6);
    return run.Shown(kPopUp);
}

// All three signs of the pause must hold together: input held, time stopped and the listener
// silent. Running is the full opposite and not just the negation, so a half-lifted pause fails
// both.
bool Paused(MenuRun& run) {
    return GameState::Of(run.w()).isDrag() && run.w().time().timeScale() == 0.0f &&
           run.w().audio().listenerVolume() == 0.0f;
}

bool Running(MenuRun& run) {
    return !GameState::Of(run.w()).isDrag() && run.w().time().timeScale() == 1.0f &&
           run.w().audio().listenerVolume() == 1.0f;
}

} // namespace

// Starts one and two stay quiet and the third brings the pop-up. Later begins a new count, so
// starts four and five are quiet and the sixth brings it again.
TEST(RateUs, ComesOnTheThirdCountedStartAndAgainAfterLater) {
    MenuRun run;
    run.Launch(2);
    EXPECT_FALSE(StartSelection(run, true));
    EXPECT_FALSE(StartSelection(run));
    ASSERT_TRUE(StartSelection(run));
    EXPECT_TRUE(Paused(run));
    EXPECT_FLOAT_EQ(run.Get("RateUsCanvas/Dim").GetComponent<zb::Image>()->color.a, 0.5f);

    // The dim takes the taps meant for the carousel.
    run.Tap("SelectionCanvas/RightArrow");
    // Panda is the first card, so seeing it still means the tap did not move the carousel.
    EXPECT_TRUE(run.Shown("SelectionCanvas/Panda"));

    run.Tap(kPopUp + "/LaterButton");
    EXPECT_FALSE(run.Shown(kPopUp));
    EXPECT_TRUE(Running(run));
    EXPECT_TRUE(run.w().app().openedUrls().empty());
    // The dim gets time to clear before its alpha is read and the same arrow is tried again, this
    // time with effect.
    run.Run(0.6);
    EXPECT_FLOAT_EQ(run.Get("RateUsCanvas/Dim").GetComponent<zb::Image>()->color.a, 0.0f);
    run.Tap("SelectionCanvas/RightArrow");
    EXPECT_TRUE(run.Shown("SelectionCanvas/Tiger"));

    EXPECT_FALSE(StartSelection(run));
    EXPECT_FALSE(StartSelection(run));
    EXPECT_TRUE(StartSelection(run));
}

TEST(RateUs, NeverComesBackOnceRatedAlsoAfterARestart) {
    MenuRun run;
    run.Launch(2);
    StartSelection(run, true);
    StartSelection(run);
    ASSERT_TRUE(StartSelection(run));
    run.Tap(kPopUp + "/RateButton");
    run.PassGate();
    EXPECT_FALSE(run.Shown(kPopUp));
    EXPECT_TRUE(Running(run));
    // Asserted, because the next check reads the first element.
    ASSERT_EQ(run.w().app().openedUrls().size(), 1u);
    EXPECT_EQ(run.w().app().openedUrls()[0],
              "https://play.google.com/store/apps/details?id=com.Pebblecrest.zunderbay");
    int rated = 0;
    ASSERT_TRUE(run.Pref("IsWeRated", rated));
    EXPECT_EQ(rated, 1);
    // Three more starts would be enough to bring the pop-up back if the count still mattered after
    // a rating.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(StartSelection(run));

    // Launching again on the same run stands for a restart of the app, with the stored rating
    // still there. Five starts follow, more than the three that an unrated player needs.
    run.Launch(2);
    EXPECT_FALSE(StartSelection(run, true));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(StartSelection(run));
    EXPECT_TRUE(Running(run));
}

TEST(RateUs, NeverComesOfflineAndNothingIsPaused) {
    MenuRun run;
    // The second argument starts the run offline. Five starts pass, so the third one, which would
    // bring the pop-up online, is among them.
    run.Launch(2, false);
    EXPECT_FALSE(StartSelection(run, true));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(StartSelection(run));
        EXPECT_TRUE(Running(run));
    }
    EXPECT_EQ(GameState::Of(run.w()).iterationCounter, 0) << "every later start tries again";
}

TEST(RateUs, OnlyMusicThatTheSettingsPanelFreedStaysAudible) {
    for (bool panelOpenedBefore : {false, true}) {
        SCOPED_TRACE(panelOpenedBefore ? "after the settings panel" : "without the settings panel");
        MenuRun run;
        run.ToSelection();
        if (panelOpenedBefore) {
            run.Tap("SettingsCanvas/SettingsButton");
            run.Tap("SettingsCanvas/SettingPanel/CloseButton");
        }
        // ToSelection was the first counted start, so the second of these two calls is the third
        // and brings the pop-up.
        StartSelection(run);
        ASSERT_TRUE(StartSelection(run));
        ASSERT_TRUE(run.GameMusic());
        EXPECT_EQ(run.w().audio().listenerVolume(), 0.0f);
        // The music source plays in both cases. Opening the settings panel once exempts it from
        // the listener volume and closing the panel leaves that so, which means that at volume 0
        // it is heard only in the second case.
        EXPECT_EQ(run.Source("Game Music")->ignoreListenerVolume, panelOpenedBefore);
        EXPECT_FALSE(run.Source("Click")->ignoreListenerVolume);
        run.Tap(kPopUp + "/LaterButton");
        EXPECT_EQ(run.w().audio().listenerVolume(), 1.0f);
    }
}

} // namespace zbtest
