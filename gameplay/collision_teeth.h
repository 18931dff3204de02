#pragma once
// A slot a loose tooth belongs in (a gap of the tray stage or an outline on a
// puzzle board). Seats the piece that enters its trigger, counts placements
// in a counter shared by every slot, and ends the stage when the count is
// reached.
#include "gameplay/item_types.h"
#include "platform/core/component.h"

namespace zb {
class Collider2D;
class Object;
class Registry;
class SpriteRenderer;
} // namespace zb

class PandaManager;

class Collision_Teeth : public zb::Component {
public:
    // Pieces placed in the current stage: `completedTask` of the game state,
    // shared by every slot.
    ItemType itemType = ItemType::notDefine;
    PandaManager* mainScript = nullptr;

    void Start() override;
    void OnTriggerEnter2D(zb::Collider2D& other) override;
    // Waits `tempTime` seconds of game time, then gives `renderer` the slot's
    // sorting order.
    void ChangeLayer(zb::SpriteRenderer& renderer, float tempTime);
    void SwitchPuzzle();
    void Delay();
    void RemoveCrackFromList();
    static void Register(zb::Registry& registry);

private:
    // Makes the accepted piece a child of this slot and glides it in.
    void Seat(zb::Object& piece);
    void EndTrayStage();

    // Index of the crack whose board is closing, taken when the board is
    // hidden. The scanner is usable again from then on, so randomCracks may
    // be drawn anew before the lists lose their entries.
    int closingIndex_ = -1;
};
