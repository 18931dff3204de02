/*
 * Keeps an object's place in the scene tree and two cached results drawn from it: whether the
 * object is reachable, and its world placement. Setters change the local values and mark the
 * subtree's caches stale; the next read computes them again through the parent. Points go up the
 * parents with ToParent and come back down with FromParent. Changes of the tree and of activation
 * also go through the World, which holds the root list, attaches components and awakens them.
 */
#include "platform/core/object.h"

#include "platform/core/component.h"
#include "platform/core/world.h"

#include <algorithm>
#include <cstring>

namespace zb {

namespace {

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

} // namespace

// The same arithmetic as RotateDeg, with the sine and cosine kept for the
// angle: transforms are read far more often than objects turn.
Vec2 Object::Rotate(Vec2 p, float deg, float sign, Turn& t) {
    // The key leaves out `sign`, so one Turn must serve one sign only: turn_ is passed 1 and
    // unturn_ is passed -1.
    const uint32_t bits = Bits(deg);
    if (!t.valid || t.angleBits != bits) {
        float r = (sign * deg) * kDegToRad;
        t.c = std::cos(r);
        t.s = std::sin(r);
        t.angleBits = bits;
        t.valid = true;
    }
    return {p.x * t.c - p.y * t.s, p.x * t.s + p.y * t.c};
}

Object::Object(World& world, ObjectId id, std::string name)
    : world_(world), id_(id), name_(std::move(name)) {}

Object::~Object() = default;

std::string Object::Path() const {
    std::string path = name_;
    for (const Object* p = parent_; p; p = p->parent_)
        path = p->name_ + "/" + path;
    return path;
}

void Object::ComputeActive() const {
    // An object that is off itself is Inactive without its parent being asked, and that answer
    // holds whatever its ancestors do.
    bool active = active_ && !destroyPending_ && (!parent_ || parent_->activeInHierarchy());
    activeState_ = active ? ActiveState::Active : ActiveState::Inactive;
}

void Object::InvalidateActive() {
    if (activeState_ == ActiveState::Unknown) return;
    activeState_ = ActiveState::Unknown;
    for (Object* child : children_)
        child->InvalidateActive();
}

void Object::SetActive(bool active) {
    if (active_ == active) return;
    // Read before the flag changes, to compare with the state after. Under an inactive parent both
    // are false, so the flag changes and nobody is notified.
    bool before = activeInHierarchy();
    active_ = active;
    InvalidateActive();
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
    // A child whose own flag is off was already unreachable, so nothing changes for its subtree.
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
    // Must be read before the link changes: afterwards the same local values would be measured
    // against the new parent.
    Vec3 pos = position(), rot = rotation(), scl = lossyScale();
    bool wasActive = activeInHierarchy();
    world_.DetachFromParent(*this);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(this);
    else
        world_.roots_.push_back(this);
    world_.HierarchyChanged();
    MarkWorldDirty();
    InvalidateActive();
    if (keepWorld) {
        SetPosition(pos);
        SetRotation(rot);
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives a local 3; under a parent scale of 0 no
        // quotient exists, so the local scale is kept.
        auto div = [](float a, float b, float keep) { return b != 0 ? a / b : keep; };
        SetLocalScale({div(scl.x, ps.x, localScale_.x), div(scl.y, ps.y, localScale_.y),
                       div(scl.z, ps.z, localScale_.z)});
    }
    bool isActive = activeInHierarchy();
    // Comes last, so that whatever it runs sees the new parent and placement.
    if (wasActive != isActive) NotifyActivation(isActive);
}

void Object::MarkWorldDirty() {
    if (worldDirty_) return;
    worldDirty_ = true;
    // Counts only the step from clean to dirty. transformStamp() refreshes before it answers, so a
    // move after that read counts again.
    ++transformStamp_;
    for (Object* child : children_)
        child->MarkWorldDirty();
}

// Computed exactly as the chain of parents always computed it, so that a
// cached value and a fresh one never differ in the last bit.
void Object::RefreshWorld() const {
    if (parent_) {
        worldPosition_ = parent_->TransformPoint(localPosition_);
        worldRotation_ = parent_->rotation() + localRotation_;
        worldScale_ = Vec3::Scale(parent_->lossyScale(), localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

Vec3 Object::ToParent(const Vec3& local) const {
    // Scale, then turn, then shift: (1, 0) with scale 2, 90 degrees and position (5, 0) becomes
    // (2, 0), (0, 2) and finally (5, 2).
    Vec3 s = Vec3::Scale(local, localScale_);
    Vec2 r = Rotate({s.x, s.y}, localRotation_.z, 1, turn_);
    return {r.x + localPosition_.x, r.y + localPosition_.y, s.z + localPosition_.z};
}

// Undoes ToParent in reverse order: (5, 2) in that example goes back to (1, 0). An axis scaled by
// 0 cannot be undone and yields 0.
Vec3 Object::FromParent(const Vec3& inParent) const {
    Vec3 d = inParent - localPosition_;
    Vec2 r = Rotate({d.x, d.y}, localRotation_.z, -1, unturn_);
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(d.z, localScale_.z)};
}

Vec3 Object::TransformPoint(const Vec3& local) const {
    Vec3 p = local;
    for (const Object* o = this; o; o = o->parent_)
        p = o->ToParent(p);
    return p;
}

void Object::TransformPoints(Vec3* points, int count) const {
    for (const Object* o = this; o; o = o->parent_)
        for (int i = 0; i < count; ++i)
            points[i] = o->ToParent(points[i]);
}

Vec3 Object::InverseTransformPoint(const Vec3& world) const {
    // The recursion reaches the root first, so the point comes down one level at a time and this
    // object's step is applied last.
    return FromParent(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Object::SetPosition(const Vec3& world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Object::SetRotation(const Vec3& world) {
    SetLocalRotation(parent_ ? world - parent_->rotation() : world);
}

Component& Object::Attach(std::unique_ptr<Component> component) {
    // Taken before the move, which leaves `component` empty.
    Component& ref = *component;
    world_.AttachComponent(*this, std::move(component));
    return ref;
}

// Only the root's flag is read, so one set on a child counts here once that child is itself a
// root.
bool Object::dontDestroyOnLoad() const {
    const Object* root = this;
    while (root->parent_)
        root = root->parent_;
    return root->dontDestroyOnLoad_;
}

} // namespace zb
