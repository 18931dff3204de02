/*
 * Matches a piece entering the slot's trigger against that slot, counts it in the game state, then
 * makes it a child of the slot and glides it to the slot's origin. The second tray tooth sends the
 * tray away and brings in the grid. The fifth puzzle piece starts a timed chain, SwitchPuzzle,
 * Delay, RemoveCrackFromList, which hides the board and then drops its crack from the manager's
 * lists. Drag_Teeth also calls OnTriggerEnter2D directly on release, so a piece can be accepted
 * outside the physics step.
 */
#include "gameplay/collision_teeth.h"

#include "gameplay/drag_teeth.h"
#include "gameplay/object_steps.h"
#include "gameplay/panda_manager.h"
#include "gameplay/treatment_layout.h"
#include "platform/core/world.h"
#include "platform/physics2d/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/log.h"
#include "platform/time/timers.h"
#include "platform/tween/tweens.h"
#include "services/game_state.h"

#include <string>

namespace {

constexpr int kTrayTeeth = 2;
constexpr int kPuzzlePieces = 5;

// Checks the index only; an entry in range may still be null, so callers that dereference it test
// that too.
bool InRange(const std::vector<zb::Object*>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

std::string PatientName(const PandaManager& m) {
    const int i = GameState::Of(m.world()).selectedAnimal;
    return InRange(m.Animals, i) && m.Animals[i] ? m.Animals[i]->name() : std::string();
}

} // namespace

void Collision_Teeth::Start() {
    if (auto* box = object().GetComponent<zb::BoxCollider2D>()) box->isTrigger = true;
    mainScript = world().FindComponent<PandaManager>();
}

void Collision_Teeth::OnTriggerEnter2D(zb::Collider2D& other) {
    zb::Object& piece = other.object();
    world().log().Info("drag script " + piece.name());

    auto* drag = piece.GetComponent<Drag_Teeth>();
    if (!drag || drag->itemType != itemType) return;
    // Anything but teethCOll counts as a puzzle piece below, so an undefined kind has to be turned
    // away here.
    if (drag->itemWorking == ItemWorking::notDefine) return;
    // A matching type is not enough: a piece is accepted only by the slot it names as its own.
    if (drag->myMainObj != &object()) return;

    int& completedTask = GameState::Of(world()).completedTask;
    ++completedTask;
    world().log().Info(std::to_string(completedTask));

    // Read before the drag script is destroyed, since it still decides the collider, the scaling
    // and which total ends the stage.
    const bool tray = drag->itemWorking == ItemWorking::teethCOll;
    world().Destroy(*drag);
    // A tray tooth stays where it is seated for good; a puzzle piece keeps its
    // collider (the board is hidden with it).
    if (tray) world().Destroy(other);

    // Seating comes before the glide: local zero is the slot's place only once the piece is its
    // child.
    Seat(piece);
    if (!tray) world().tweens().Scale(piece, 1, 0.2f).SetEase(zb::Ease::Linear);
    steps::Play(world(), "AnyThing Place");
    world().tweens().LocalMove(piece, {0, 0, 0}, 1);

    steps::SetSprite(&object(), false);
    steps::SetCollider(&object(), false);
    if (mainScript) steps::SetActive(mainScript->endParticles, false);

    if (tray && completedTask == kTrayTeeth) {
        EndTrayStage();
    } else if (!tray && completedTask == kPuzzlePieces) {
        // The wait is as long as the last piece's glide, 1 s, so the board is not closed under a
        // moving piece.
        Invoke("SwitchPuzzle", 1);
        completedTask = 0;
    }
}

void Collision_Teeth::Seat(zb::Object& piece) {
    steps::SetAnimator(&object(), false);
    steps::SetAnimator(&piece, false);
    piece.SetParent(&object(), true);
    if (auto* sr = piece.GetComponent<zb::SpriteRenderer>()) ChangeLayer(*sr, 1);
}

void Collision_Teeth::EndTrayStage() {
    steps::Play(world(), "Task Complete");
    // Cleared before the manager check, so the next stage counts from zero even without a manager.
    GameState::Of(world()).completedTask = 0;
    if (!mainScript) return;
    PandaManager& m = *mainScript;
    steps::SetActive(m.endParticles, true);
    if (!m.Tray) return;
    zb::World& w = world();
    w.tweens().Move(*m.Tray, layout::kTrayAway, 1).SetLink(m).OnComplete([&w, &m] {
        steps::ReadyButton(w, m.pinGrid);
        if (m.grid) w.tweens().Move(*m.grid, layout::kPanelIn, 1);
    });
}

void Collision_Teeth::ChangeLayer(zb::SpriteRenderer& renderer, float tempTime) {
    // By id: the piece may be gone by the time the wait ends.
    const zb::ComponentId target = renderer.id();
    world().timers().After(*this, tempTime, [this, target] {
        auto* r = world().Resolve<zb::SpriteRenderer>(target);
        auto* own = object().GetComponent<zb::SpriteRenderer>();
        if (r && own) r->sortingOrder = own->sortingOrder;
    });
}

void Collision_Teeth::SwitchPuzzle() {
    steps::Play(world(), "Task Complete");
    if (mainScript) steps::SetActive(mainScript->endParticles, true);
    Invoke("Delay", 0.2);
}

void Collision_Teeth::Delay() {
    if (!mainScript) return;
    PandaManager& m = *mainScript;
    // RemoveCrackFromList runs 0.2 s later and must erase this board's entries, whatever
    // randomCracks is by then.
    closingIndex_ = m.randomCracks;
    if (InRange(m.teethPuzzle, closingIndex_))
        steps::SetActive(m.teethPuzzle[closingIndex_], false);
    steps::ReportPlay(world(), "Puzzle  Ended " + PatientName(m));
    steps::SetAnimator(m.scanner, true);
    // Live again only while cracks remain: after the last one the scanner
    // leaves, and a child grabbing it on the way would drop it back on the
    // screen for good (the closing crack leaves the list in a moment).
    steps::SetCollider(m.scanner, m.cracks.size() > 1);
    world().log().Info(std::to_string(m.randomCracks));
    if (InRange(m.cracks, closingIndex_) && m.cracks[closingIndex_])
        steps::SetActive(m.cracks[closingIndex_]->GetChild(0), false);
    Invoke("RemoveCrackFromList", 0.2);
}

void Collision_Teeth::RemoveCrackFromList() {
    if (!mainScript) return;
    PandaManager& m = *mainScript;
    // Without a remembered index the current crack is taken; the reset keeps an old index from
    // being used twice.
    const int i = closingIndex_ >= 0 ? closingIndex_ : m.randomCracks;
    closingIndex_ = -1;
    // Both lists share one index, so they lose the same entry together. With crack 0 of 3 closing
    // and randomCracks already 2, it drops to 1 and still names the same crack.
    if (InRange(m.cracks, i)) m.cracks.erase(m.cracks.begin() + i);
    if (InRange(m.teethPuzzle, i)) m.teethPuzzle.erase(m.teethPuzzle.begin() + i);
    // A crack found since the board closed keeps pointing at its own entry.
    if (m.randomCracks > i) --m.randomCracks;

    // Only the last crack gets past here; the mouth button and its hint wait until the scanner has
    // left.
    if (!m.cracks.empty() || !m.scanner) return;
    PandaManager* ms = mainScript;
    m.SendAway(*m.scanner).OnComplete([ms] {
        steps::SetCollider(ms->openMouthBtn, true);
        steps::SetActive(ms->indiMouth, true);
    });
}
