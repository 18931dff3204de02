#pragma once
// A hand on the glass: the one way the self-playing bot and focus play reach
// the game. It plays gestures (press, slide, hold, steer a tool's working
// head onto a target, let go) one step per frame through the pointer, as a
// child's finger would, and never calls the game's operations. The lists
// keep their memory, so a frame that only goes on with a gesture allocates
// nothing.
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/input/input.h"

#include <functional>
#include <optional>
#include <vector>

namespace zb {
class Collider2D;
class Object;
class World;
} // namespace zb

namespace app {

// What the hand looks at.
namespace look {
bool InView(zb::World& w, zb::Vec2 p);
zb::Vec2 ScreenOf(zb::World& w, const zb::Vec3& p);
// `p` moved onto the game's part of the screen, edges included.
zb::Vec2 OnScreen(zb::World& w, zb::Vec2 p);
zb::Vec3 Centre(const zb::Collider2D& c);
// The object's collider while it takes presses.
zb::Collider2D* LiveCollider(zb::Object* o);
// The centre of an interface element on the screen, (-1, -1) without one.
zb::Vec2 UiCentre(zb::World& w, zb::Object& o);
} // namespace look

class PointerHand {
public:
    using Push = std::function<void(const zb::InputEvent&)>;

    bool idle() const { return next_ == gestures_.size(); }
    // Whether the finger is on the glass now.
    bool pressed() const { return pressed_; }
    zb::Vec2 pointer() const { return pointer_; }
    // Forgets the gestures still to play (a new scene); a pressed finger
    // stays pressed until Release.
    void Clear();

    void Tap(zb::Vec2 p);
    // Press at `from`, slide to `to`, hold until `until` (or `hold` frames),
    // let go.
    void Drag(zb::Vec2 from, zb::Vec2 to, int hold, std::function<bool()> until = {});
    // Presses on `tool` and steers it so that its contact area `contact`
    // lands on `target`, holding until `until` says the phase took it (or
    // `hold` frames), then lets go. False, with nothing queued, when the tool
    // or the target takes no press now.
    bool UseTool(zb::World& w, zb::Object* tool, zb::Object* contact, zb::Object* target, int hold,
                 std::function<bool()> until = {});

    // The steps the gestures above are made of, for a hand that takes a
    // thing and decides later where it goes.
    void Press(zb::Vec2 at);
    void Slide(zb::Vec2 to, int frames);
    void Hold(int frames, std::function<bool()> until = {});
    void Steer(zb::Collider2D* contact, zb::Object* target, int frames,
               std::function<bool()> until = {});
    void Release();
    void Wait(int frames);

    // Plays one frame of the gestures, pushing its events.
    void Run(zb::World& w, const Push& push);

private:
    struct Gesture {
        enum class Kind { Down, Move, Hold, Steer, Up, Wait } kind;
        zb::Vec2 to{};
        int frames = 1;
        std::function<bool()> until; // Hold and Steer end early when this says so
        // Steer: moves the pointer each frame so that the collider of
        // `contact` closes in on `target`'s, as a child watching the tool
        // would. By handle: either may go while the hand steers.
        zb::ObjectId contact{};
        zb::ObjectId target{};
    };
    void Pop();

    // The gestures to play are gestures_[next_..]; the vector keeps its
    // memory when it runs empty.
    std::vector<Gesture> gestures_;
    size_t next_ = 0;
    zb::Vec2 pointer_{680, 384};
    bool pressed_ = false;
};

} // namespace app
