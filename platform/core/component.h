#pragma once
// Base of every component. The World calls, for each component once:
//   Awake    when it is created on an active object (or when its object first
//            becomes active), after the whole scene file is built;
//   Start    before the first Update it would get (frame step 3);
// and then, while enabled on an active object:
//   Update   every frame (step 4);
//   OnPointerDown / OnPointerDrag / OnPointerUp  pointer on this object's
//            collider or interface element (step 2; drag and up go to the
//            object that took down); OnPointerClick after OnPointerUp when
//            the release is over that object too;
//   OnTriggerEnter2D  a trigger pair involving this object began to overlap
//            (step 5).
// OnEnable / OnDisable follow the object's reachability and the enabled flag.
// A removed component gets no callback after the call that removed it; its
// memory goes at the end of the frame.
#include "platform/core/component_class.h"
#include "platform/core/handle.h"

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace zb {

class Collider2D;
class Object;
class TypeInfo;
class World;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    World& world() const;
    ComponentId id() const { return id_; }
    // Registered type, or nullptr for a type the registry does not know
    // (engine-internal or test components).
    const TypeInfo* type() const { return type_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, not removed and on an active object.
    bool isActiveAndEnabled() const;
    bool removed() const { return removed_; }

    virtual void Awake() {}
    virtual void Start() {}
    // The base versions of Update and AdvanceVisual tell the world that this
    // class has nothing to do there, so that it stops calling them.
    virtual void Update();
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPointerDown() {}
    virtual void OnPointerDrag() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}
    virtual void OnTriggerEnter2D(Collider2D& other) { (void)other; }
    // Frame step 8, for visual-only components (animators, particles).
    virtual void AdvanceVisual(double dt);
    // Adds what this component knows of the game's state to the trace's
    // `state` line (docs/TRACE.md), for example the treatment's phase; called
    // on live, enabled components.
    virtual void WriteState(nlohmann::json& state) const { (void)state; }

    // Calls the registered no-argument operation `method` of this component
    // after `delay` seconds of scaled game time. An unknown name is logged as
    // an error at once and nothing is scheduled.
    void Invoke(const std::string& method, double delay);

    // The class record the world keeps for this component's concrete class;
    // nullptr until it is attached.
    const ComponentClass* componentClass() const { return class_; }

private:
    friend class World;
    friend class Object;
    friend class Tweens;
    Object* object_ = nullptr;
    ComponentClass* class_ = nullptr;
    uint32_t classPos_ = 0;          // index in class_->members
    uint64_t sequence_ = 0;          // attach order: the order within an object
    mutable uint32_t tweenRefs_ = 0; // live tweens that write or are linked to it
    bool skipsUpdate_ = false;
    bool skipsVisual_ = false;
    bool listed_[3] = {false, false, false}; // in each of the world's per-frame lists
    ComponentId id_{};
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool removed_ = false;
    bool enabledState_ = false; // last OnEnable/OnDisable delivered
};

// Whether `c` is a T (a T or a class derived from it).
template <class T> bool IsA(const Component& c) {
    static_assert(std::is_base_of_v<Component, T>, "components only");
    if constexpr (std::is_same_v<T, Component>) {
        return true;
    } else {
        const ComponentClass* k = c.componentClass();
        return k ? k->Is<T>(c) : dynamic_cast<const T*>(&c) != nullptr;
    }
}

} // namespace zb
