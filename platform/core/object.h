#pragma once
// A named scene object: active flag, parent and ordered children, a transform
// and the components attached to it. Objects are owned by the World; code
// outside the engine refers to them by pointer only while the scene that owns
// them is loaded, and by ObjectId for anything that may outlive them.
#include "platform/core/component.h"
#include "platform/core/component_class.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zb {

class Component;
class World;

class Object {
public:
    Object(World& world, ObjectId id, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    World& world() const { return world_; }
    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "Parent/Child/Grandchild" from the root.
    std::string Path() const;

    // Active flags. An object is reachable (drawn, updated, hit) only while it
    // and all its ancestors are active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const {
        if (activeState_ == ActiveState::Unknown) ComputeActive();
        return activeState_ == ActiveState::Active;
    }
    void SetActive(bool active);

    // Hierarchy.
    Object* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    // nullptr when out of range.
    Object* GetChild(int index) const;
    const std::vector<Object*>& children() const { return children_; }
    // Re-parents this object (nullptr: to the scene root), appended as the
    // last child. With keepWorld the world position, rotation and scale stay
    // as they were.
    void SetParent(Object* parent, bool keepWorld = true);
    int SiblingIndex() const;

    // Transform. Rotations are Euler degrees; only z is used by 2D maths, x
    // and y are kept so that values round-trip.
    const Vec3& localPosition() const { return localPosition_; }
    const Vec3& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        TransformChanged();
    }
    void SetLocalRotation(const Vec3& r) {
        localRotation_ = r;
        TransformChanged();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        TransformChanged();
    }

    // World placement, kept until this object or an ancestor moves, turns,
    // scales or changes parent: readers (colliders, drawing, the bot) pay
    // for it once per change, not once per read.
    Vec3 position() const {
        if (worldDirty_) RefreshWorld();
        return worldPosition_;
    }
    Vec3 rotation() const {
        if (worldDirty_) RefreshWorld();
        return worldRotation_;
    }
    Vec3 lossyScale() const {
        if (worldDirty_) RefreshWorld();
        return worldScale_;
    }
    void SetPosition(const Vec3& world);
    void SetRotation(const Vec3& world);
    // World point of a local point of this object.
    Vec3 TransformPoint(const Vec3& local) const;
    // TransformPoint of each of `count` points, in place: one walk up the
    // parents for all of them.
    void TransformPoints(Vec3* points, int count) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    // Changes whenever the world placement may have changed, so that what
    // is derived from it (collider bounds) can be kept until then.
    uint32_t transformStamp() const {
        if (worldDirty_) RefreshWorld();
        return transformStamp_;
    }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->removed() && IsA<T>(*c)) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->removed() && IsA<T>(*c)) out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    // Adds a component of type T (constructed with `args`). Awake runs at once
    // when the object is active and not being loaded.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    Component& Attach(std::unique_ptr<Component> component);

    // Survives scene loads (the whole subtree, with the root).
    bool dontDestroyOnLoad() const;
    void MarkDontDestroyOnLoad() { dontDestroyOnLoad_ = true; }

    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    friend class Tweens;
    enum class ActiveState : uint8_t { Unknown, Inactive, Active };
    // The sine and cosine of one angle, kept with the angle's bits so that a
    // changed angle (even -0 for 0) is noticed.
    struct Turn {
        uint32_t angleBits = 0;
        bool valid = false;
        float c = 1, s = 0;
    };
    static Vec2 Rotate(Vec2 p, float deg, float sign, Turn& t);
    void NotifyActivation(bool becameActive);
    void ComputeActive() const;
    // Forgets the cached reachability of this object and everything under
    // it. A node whose state is unknown has only unknown descendants, so the
    // walk stops there.
    void InvalidateActive();
    void TransformChanged() { MarkWorldDirty(); }
    // The same for the world placement: a dirty node has only dirty
    // descendants, because refreshing a node refreshes its ancestors first.
    void MarkWorldDirty();
    void RefreshWorld() const;
    // One level of TransformPoint: a point of this object's space in its
    // parent's space (and back).
    Vec3 ToParent(const Vec3& local) const;
    Vec3 FromParent(const Vec3& inParent) const;

    World& world_;
    ObjectId id_;
    std::string name_;
    bool active_ = true;
    bool dontDestroyOnLoad_ = false;
    bool destroyPending_ = false;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 localPosition_{};
    Vec3 localRotation_{};
    Vec3 localScale_{1, 1, 1};
    std::vector<std::unique_ptr<Component>> components_;

    mutable ActiveState activeState_ = ActiveState::Unknown;
    mutable bool worldDirty_ = true;
    uint32_t transformStamp_ = 0;
    mutable Vec3 worldPosition_{}, worldRotation_{}, worldScale_{1, 1, 1};
    mutable Turn turn_, unturn_; // +localRotation.z and -localRotation.z
    // Live tweens that write this object or one of its components: when it
    // goes, they are cancelled (and nothing is searched when this is 0).
    uint32_t tweenRefs_ = 0;
    // Position in the world's hierarchy order and the order's epoch, for
    // component look-ups by type that answer in hierarchy order.
    mutable uint32_t hierarchyOrder_ = 0;
    mutable uint32_t hierarchyEpoch_ = 0;
};

} // namespace zb
