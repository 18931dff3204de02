#pragma once
// Pointer events on scene objects (frame step 2). A press goes to the topmost
// object under the pointer: the layers that can be hit are asked from the top
// down (every interface canvas above the world), and the first that names an
// object takes the press. The components of that object that are enabled at
// that moment get OnPointerDown; they, and only they, then get OnPointerDrag
// in every frame the pointer is held and OnPointerUp at the release, followed
// by OnPointerClick when the release is over the same object.
//
// The router knows no element kinds: the render module supplies the layers
// (each Canvas hit-tests its interface elements, the Camera the world's
// colliders) and adds them while they are awake.
#include "platform/core/handle.h"
#include "platform/core/math.h"

#include <vector>

namespace zb {

class Input;
class Object;
class World;

class PointerLayer {
public:
    // The interface lies over the world.
    enum class Band { World, Interface };

    virtual ~PointerLayer() = default;
    virtual Band pointerBand() const = 0;
    // Within a band, a higher order lies on top; equal orders are asked in
    // the order the layers were added.
    virtual int pointerOrder() const = 0;
    // The topmost object of this layer under a screen point (window pixels),
    // or nullptr.
    virtual Object* PointerHit(Vec2 screen) const = 0;
};

class PointerRouter {
public:
    explicit PointerRouter(World& world) : world_(world) {}

    void Add(PointerLayer& layer);
    void Remove(PointerLayer& layer);

    // The topmost object under a screen point over every layer, or nullptr.
    Object* HitTest(Vec2 screen) const;
    // Delivers this frame's press, drag and release (frame step 2).
    void Route(const Input& input);
    // Forgets the press in progress (its object is going away).
    void Forget();

private:
    World& world_;
    std::vector<PointerLayer*> layers_;
    mutable std::vector<PointerLayer*> sorted_; // scratch for HitTest
    // The object that took the press and the components that follow it.
    ObjectId pressed_{};
    std::vector<ComponentId> targets_;
};

} // namespace zb
