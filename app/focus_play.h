#pragma once
// Focus play: the whole game with keys, a gamepad or one switch. A highlight
// moves over the things a child can act on now, in the order the idle hint
// would show them (the phase's tool, then its live targets, the tray teeth
// and puzzle pieces with their slots, then the buttons of the topmost panel
// or of the scene); the arrows move it to the nearest thing in their
// direction, Enter or Space acts on it. Acting goes through the pointer, on
// the same hand as the self-playing bot (pointer_hand.h): a tool is taken
// (the finger stays on it), a target makes the tool travel there and do its
// work as a finger's drag would, a button is tapped.
//
// With switch scanning the highlight moves by itself every `period`
// seconds, round all the things in turn, and the one key acts.
#include "app/pointer_hand.h"
#include "app/session.h"
#include "platform/core/handle.h"

#include <vector>

struct PandaTool;
class PandaManager;
class Drag_Teeth;
class MyButton;
namespace zb {
class Button;
class Image;
class Object;
} // namespace zb

namespace app {

struct FocusItem {
    enum class Kind {
        Tap,     // a button or anything tapped
        Tool,    // a tool to take
        Target,  // where the taken tool goes to work
        Piece,   // a tooth or puzzle piece to take
        Slot,    // where the taken piece goes
        PutBack, // lets go of what was taken
    };
    Kind kind = Kind::Tap;
    zb::Object* object = nullptr;
    zb::Vec2 at;  // where the finger goes, screen pixels
    zb::Rect box; // what the highlight surrounds
    // Said by the treatment's table (or the ad's close control, or what the
    // idle hint shows): the next step of play.
    bool next = false;
};

struct FocusSettings {
    bool switchScan = false;
    double period = 1.5; // seconds between two steps of the scan
};

class FocusPlay : public Driver {
public:
    explicit FocusPlay(const FocusSettings& settings) : settings_(settings) {
        shown_ = settings.switchScan;
    }

    void Observe(const zb::InputEvent& e) override;
    void BeforeFrame(Session& session) override;
    void AfterFrame(Session& session) override;

    // What the highlight goes over now (made after the last frame, valid
    // until the next one ends), the
    // index of the one it is on, and whether it is shown.
    const std::vector<FocusItem>& items() const { return items_; }
    int focused() const { return index_; }
    bool shown() const { return shown_; }
    // A gesture is under way; keys wait for its end.
    bool busy() const { return !hand_.idle(); }
    // Something is taken and held by the focus's finger.
    bool holding() const { return held_ != Held::Nothing; }

private:
    enum class Held { Nothing, Tool, Piece };
    void Collect(zb::World& w);
    void CollectHeld(zb::World& w, PandaManager* pm);
    void CollectRow(zb::World& w, PandaManager& pm);
    void Add(FocusItem item);
    bool Listed(const zb::Object* o) const;
    void Move(zb::World& w, float dx, float dy);
    void Activate(zb::World& w, PandaManager* pm);
    void Refocus();
    void Publish(zb::World& w);
    // Lets go of what the focus's finger holds, and forgets it.
    void LetGo(zb::World& w, Session& s);
    void Forget();
    bool SceneChanged(zb::World& w, Session& s);

    FocusSettings settings_;
    PointerHand hand_;
    std::vector<zb::InputEvent> pending_;
    bool touched_ = false; // a real pointer event came since the last frame
    std::vector<FocusItem> items_;
    int index_ = 0;
    zb::Object* focusObject_ = nullptr; // compared, never followed
    FocusItem::Kind focusKind_ = FocusItem::Kind::Tap;
    bool shown_ = false;
    double scanClock_ = 0;
    int lastScene_ = -2;
    Held held_ = Held::Nothing;
    const PandaTool* heldRow_ = nullptr;
    zb::ObjectId heldId_{};
    // Kept between frames, so that looking allocates nothing.
    std::vector<zb::Button*> buttons_;
    std::vector<MyButton*> spriteButtons_;
    std::vector<Drag_Teeth*> pieces_;
    std::vector<zb::Image*> images_;
    std::vector<zb::Object*> order_;
};

FocusSettings FocusSettingsFor(const Options& options, zb::World& w);

} // namespace app
