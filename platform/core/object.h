#pragma once
// A named scene object: active flag, parent and ordered children, a transform
// and the components attached to it. Objects are owned by the World; code
// outside the engine refers to them by pointer only while the scene that owns
// them is loaded, and by ObjectId for anything that may outlive them.
#include "platform/core/handle.h"
#include "platform/core/math.h"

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
    bool activeInHierarchy() const;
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
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; }
    void SetLocalRotation(const Vec3& r) { localRotation_ = r; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; }

    Vec3 position() const;
    Vec3 rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Vec3& world);
    // World point of a local point of this object.
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentRemoved(*c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !ComponentRemoved(*c)) out.push_back(t);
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
    static bool ComponentRemoved(const Component& c);
    void NotifyActivation(bool becameActive);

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
};

} // namespace zb
