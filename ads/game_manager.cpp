/*
 * Counts loading-screen passes in static fields and raises a flag when an ad is due.
 */
#include "ads/game_manager.h"

int GameManager::sceneCounter = 0;
int GameManager::maxSceneCounter = 2;
bool GameManager::showAds = false;
bool GameManager::homeBtn = false;
bool GameManager::stopEscacpe = true;

GameManager& GameManager::Instance() {
    static GameManager instance;
    return instance;
}

void GameManager::ShowAdsOnScene() {
    // With a limit of 2, two passes take the counter to 1 and 2; the third raises the flag and
    // restarts from 0.
    if (sceneCounter == maxSceneCounter) {
        showAds = true;
        sceneCounter = 0;
    } else {
        ++sceneCounter;
    }
}

void GameManager::ResetStatics() {
    // These values repeat the initialisers above and must change with them.
    sceneCounter = 0;
    maxSceneCounter = 2;
    showAds = false;
    homeBtn = false;
    stopEscacpe = true;
}
