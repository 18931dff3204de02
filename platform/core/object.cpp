#include "platform/core/object.h"

#include "platform/core/component.h"
#include "platform/core/world.h"

#include <algorithm>

namespace zb {

Object::Object(World& world, ObjectId id, std::string name)
    : world_(world), id_(id), name_(std::move(name)) {}

Object::~Object() = default;

std::string Object::Path() const {
    std::string path = name_;
    for (const Object* p = parent_; p; p = p->parent_)
        path = p->name_ + "/" + path;
    return path;
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_ || o->destroyPending_) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (active_ == active) return;
    bool before = activeInHierarchy();
    active_ = active;
    bool after = activeInHierarchy();
    if (before != after) NotifyActivation(after);
}

// Walks the subtree whose reachability just changed: first activation awakens
// components, and OnEnable / OnDisable follow.
void Object::NotifyActivation(bool becameActive) {
    if (becameActive) {
        world_.AwakeTree(*this);
        return;
    }
    for (auto& c : components_)
        if (!c->removed()) world_.NotifyEnabledChanged(*c);
    for (Object* child : children_)
        if (child->active_) child->NotifyActivation(false);
}

Object* Object::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Object::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_.roots();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Object::SetParent(Object* parent, bool keepWorld) {
    if (parent == this) return;
    for (Object* p = parent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    Vec3 pos = position(), rot = rotation(), scl = lossyScale();
    bool wasActive = activeInHierarchy();
    world_.DetachFromParent(*this);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        world_.roots_.push_back(this);
    if (keepWorld) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        auto div = [](float a, float b, float keep) { return b != 0 ? a / b : keep; };
        localScale_ = {div(scl.x, ps.x, localScale_.x), div(scl.y, ps.y, localScale_.y),
                       div(scl.z, ps.z, localScale_.z)};
    }
    bool isActive = activeInHierarchy();
    if (wasActive != isActive) NotifyActivation(isActive);
}

Vec3 Object::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Vec3 Object::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

Vec3 Object::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vec3 Object::TransformPoint(const Vec3& local) const {
    Vec3 s = Vec3::Scale(local, localScale_);
    Vec2 r = RotateDeg({s.x, s.y}, localRotation_.z);
    Vec3 inParent{r.x + localPosition_.x, r.y + localPosition_.y, s.z + localPosition_.z};
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Object::InverseTransformPoint(const Vec3& world) const {
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 d = inParent - localPosition_;
    Vec2 r = RotateDeg({d.x, d.y}, -localRotation_.z);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(d.z, localScale_.z)};
}

void Object::SetPosition(const Vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

void Object::SetRotation(const Vec3& world) {
    localRotation_ = parent_ ? world - parent_->rotation() : world;
}

Component& Object::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    world_.AttachComponent(*this, std::move(component));
    return ref;
}

bool Object::dontDestroyOnLoad() const {
    const Object* root = this;
    while (root->parent_)
        root = root->parent_;
    return root->dontDestroyOnLoad_;
}

bool Object::ComponentRemoved(const Component& c) {
    return c.removed();
}

} // namespace zb
