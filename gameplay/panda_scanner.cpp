// Scanner: held over the teeth, it snaps onto the first crack its head
// touches; the crack's marker lights up (the crack itself draws nothing: the
// marker is how it is seen) and the crack's puzzle board opens 3 s later.
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "platform/core/world.h"
#include "platform/services/random.h"
#include "platform/tween/tweens.h"

void PandaManager::ScannerContact() {
    // A pick-up during the snap must neither redraw the crack whose board is
    // about to open nor find a second one.
    if (snapping_) return;
    if (cracks.empty()) return;
    randomCracks = world().random().Range(0, static_cast<int>(cracks.size()));
    Object* crack = cracks[randomCracks];
    if (!crack || !steps::Touching(scannerColl, crack)) return;
    if (crack->name() != "Crack 1" && crack->name() != "Crack 2") return;

    steps::SetActive(upperIndi, false);
    DragObject = nullptr;
    snapping_ = true;
    const zb::Vec3 at = crack->position();
    world().tweens().Move(*scanner, {at.x, at.y, 0}, 0.2f).SetLink(*this).OnComplete([this, crack] {
        CrackFound(*crack);
    });
}

void PandaManager::CrackFound(Object& crack) {
    snapping_ = false;
    steps::Play(world(), "Task Complete");
    steps::SetActive(crack.GetChild(0), true);
    steps::SetCollider(&crack, false);
    steps::SetCollider(scanner, false);
    Invoke("TeethPuzzleScene", 3);
}
