#pragma once
// Cross-scene ad state: counts the passes through the loading screen and
// raises `showAds` on every third one; the flags the loading screen and the
// exit pop-up read. Static state only, for the whole run.
class GameManager {
public:
    // Counted loading-screen passes since the last interstitial request.
    static int sceneCounter;
    // The counter value at which the next counted pass asks for an interstitial.
    static int maxSceneCounter;
    // An interstitial is due at the current loading screen.
    static bool showAds;
    // The current loading screen was reached with the settings' home button.
    static bool homeBtn;
    // While set, the back key opens the exit pop-up.
    static bool stopEscacpe;

    static GameManager& Instance();
    // Called by the loading screen at the start of every pass that did not
    // come from the home button.
    void ShowAdsOnScene();

    // Back to the values at launch.
    static void ResetStatics();
};
