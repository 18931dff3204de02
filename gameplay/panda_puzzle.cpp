// Opening the puzzle board of the crack the scanner found.
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "platform/core/world.h"
#include "platform/services/log.h"

void PandaManager::TeethPuzzleScene() {
    Object* patient = Patient();
    steps::ReportPlay(world(), "Puzzle  Started " + (patient ? patient->name() : std::string()));
    Object* board = randomCracks >= 0 && randomCracks < static_cast<int>(teethPuzzle.size())
                        ? teethPuzzle[randomCracks]
                        : nullptr;
    world().log().Info(board ? board->name() : std::string("Null"));
    steps::SetAnimator(scanner, false);
    steps::SetActive(board, true);
    // Back home, wherever it was picked up before the hit.
    if (scanner) scanner->SetPosition(HomeOf(*scanner));
}
