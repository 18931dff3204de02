/*
 * Runs a game frame by frame and owns the objects and components that take part. Step drives the
 * frame: input, Start, Update, triggers, timers, tweens, visual animation, rendering and last the
 * removal of what was destroyed. The component passes walk lists sorted by creation number;
 * enabling a component inserts it, while disabling leaves a stale entry that the passes skip until
 * CompactLists drops it. Destroy only marks and queues, and FlushRemovals runs OnDestroy and frees
 * the memory once no pass is walking. Slots pair an index with a generation, so an id kept after
 * its object or component is gone resolves to null.
 */
#include "platform/core/world.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio.h"
#include "platform/core/component.h"
#include "platform/core/modal.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/input/pointer_router.h"
#include "platform/physics2d/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render_backend.h"
#include "platform/scene/scene_manager.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/analytics_backend.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/random.h"
#include "platform/services/settings.h"
#include "platform/services/trace.h"
#include "platform/text/texts.h"
#include "platform/time/time.h"
#include "platform/time/timers.h"
#include "platform/tween/tweens.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace zb {

// The generators use separate seeds, so drawing from one does not shift the sequence of another.
// With config.repeatable the fresh generator also derives from config.seed, which makes its draws
// the same from run to run. PointerRouter receives this World while it is still being built,
// before the constructor body has run.
World::World(WorldConfig config, Backends backends)
    : registry_(config.registry), time_(std::make_unique<Time>()),
      input_(std::make_unique<Input>()), pointer_(std::make_unique<PointerRouter>(*this)),
      log_(std::make_unique<Log>()), trace_(std::make_unique<Trace>()),
      settings_(std::make_unique<Settings>()), texts_(std::make_unique<Texts>()),
      random_(std::make_unique<Random>(config.seed)),
      visualRandom_(std::make_unique<Random>(config.seed ^ 0x9e3779b97f4a7c15ull)),
      freshRandom_(std::make_unique<Random>(config.repeatable ? config.seed ^ 0x5851f42d4c957f2dull
                                                              : FreshSeed())),
      app_(std::make_unique<Application>()) {
    if (!registry_) throw std::invalid_argument("World needs a registry");
    screen_.width = config.screenWidth;
    screen_.height = config.screenHeight;
    app_->internetReachable = config.online;
    // Set before Prefs is made, since Prefs is handed this log and may write to it while it is
    // constructed.
    log_->listener = [this](LogLevel level, const std::string& text) {
        if (trace_->enabled())
            trace_->Emit("log",
                         {{"level", level == LogLevel::Error ? "error" : "info"}, {"text", text}});
    };
    app_->onOpen = [this](const std::string& url, bool opened) {
        if (trace_->enabled()) trace_->Emit("url", {{"url", url}, {"opened", opened}});
    };
    prefs_ = std::make_unique<Prefs>(*log_, config.prefsPath);
    prefs_->onChange = [this](const std::string& key, int value) {
        if (trace_->enabled()) trace_->Emit("prefs", {{"key", key}, {"value", value}});
    };
    if (!backends.audio) backends.audio = std::make_unique<HeadlessAudio>();
    audio_ = std::make_unique<AudioSystem>(*this, std::move(backends.audio), config.soundsDir);
    modal_ = std::make_unique<Modal>(*time_, *audio_);
    analytics_ =
        backends.analytics ? std::move(backends.analytics) : std::make_unique<MemoryAnalytics>();
    // Attach runs while tweens_, timers_, physics_ and scenes_ are not yet made, so an ads backend
    // must not reach for them there.
    ads_ = std::move(backends.ads);
    if (ads_) ads_->Attach(*this);
    render_ = backends.render;
    tweens_ = std::make_unique<Tweens>(*this);
    timers_ = std::make_unique<Timers>(*this);
    physics_ = std::make_unique<Physics2D>(*this);
    scenes_ = std::make_unique<SceneManager>(*this, std::move(config.buildList));
}

World::~World() {
    // Objects first, while the services their components use still exist.
    std::vector<Object*> roots = roots_;
    // Walks a copy because DestroyNow takes each root out of roots_.
    for (Object* r : roots)
        DestroyNow(*r, true);
    // DestroyNow has already set the entries of the components it freed to null, and deleting null
    // does nothing.
    for (Component* c : removedComponents_)
        delete c;
    removedComponents_.clear();
    slots_.clear();
}

int World::frame() const {
    return time_->frameCount();
}

void World::Step(double dt) {
    // The first frame advances by zero whatever dt is: after Step(0.02) twice, only the second
    // call has moved time, by 0.02.
    time_->Advance(firstFrame_ ? 0.0 : dt);
    firstFrame_ = false;
    trace_->SetClock(frame(), time_->unscaledTime());
    audio_->backend().Advance(time_->unscaledTime());

    // 1. Input; a full-screen ad takes the pointer from the game.
    input_->Sample();
    // Must come between Sample and Route: the ad sees this frame's input, and the block is in
    // place before any pointer event is sent.
    bool covered = ads_ && ads_->Tick(*this, *input_);
    input_->SetBlocked(covered);
    // 2. Pointer events on colliders and interface elements.
    pointer_->Route(*input_);
    // 3-4. Start, then Update.
    StartComponents();
    UpdateComponents();
    // 5. Triggers.
    physics_->UpdateTriggers();
    // 6-7. Timed calls and waits, then tweens, in scaled time.
    timers_->Update();
    tweens_->Update(time_->deltaTime());
    // Links whose outcome is known at once (headless, refused) tell it here,
    // never inside the call that asked.
    app_->RunOutcomes();
    // 8. Visual-only animation.
    VisualUpdate(time_->deltaTime());
    // 9. Render.
    if (render_) render_->Render(*this);
    // 10. Structural changes, then a requested scene load.
    FlushRemovals();
    // A load waits until no pass is walking and the frame's own removals are done. The second
    // flush frees what the load itself destroyed, so none of it reaches the next frame.
    if (scenes_->pending()) {
        scenes_->ProcessPending();
        FlushRemovals();
    }
}

// ---------------------------------------------------------------- objects

Object& World::CreateObject(std::string name, Object* parent) {
    // A freed slot is reused before the table grows. Its generation was raised when the previous
    // object went, so the new object has the same index but a different id.
    uint32_t index;
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = static_cast<uint32_t>(objects_.size());
        objects_.push_back({});
    }
    // Taken only after push_back, which may move the slots. The object itself is held through a
    // pointer, so the returned reference outlives later growth of the table.
    ObjectSlot& slot = objects_[index];
    slot.object =
        std::make_unique<Object>(*this, ObjectId{index, slot.generation}, std::move(name));
    Object& o = *slot.object;
    o.parent_ = parent;
    if (parent)
        parent->children_.push_back(&o);
    else
        roots_.push_back(&o);
    HierarchyChanged();
    return o;
}

// Groups by the exact dynamic class: a derived component is not among the members of its base's
// ComponentClass. Each ComponentClass is held by pointer, so the address kept in class_ stays good
// as classes_ grows.
ComponentClass& World::ClassOf(const Component& c) {
    const std::type_index type(typeid(c));
    auto it = classByType_.find(type);
    if (it != classByType_.end()) return *it->second;
    classes_.push_back(std::make_unique<ComponentClass>(typeid(c)));
    return *classByType_.emplace(type, classes_.back().get()).first->second;
}

namespace {

// Finds the first entry with a greater sequence, while At finds the first that is not smaller.
// With 2, 5, 9 in the list, After(5) gives 9, At(5) gives 5 and At(6) gives 9. Both are binary
// searches and need the list in ascending order.
template <class List> auto After(List& list, uint64_t sequence) {
    return std::upper_bound(list.begin(), list.end(), sequence,
                            [](uint64_t s, const auto& e) { return s < e.sequence; });
}

template <class List> auto At(List& list, uint64_t sequence) {
    return std::lower_bound(list.begin(), list.end(), sequence,
                            [](const auto& e, uint64_t s) { return e.sequence < s; });
}

} // namespace

// Tests only the flag that ties a component to one list. Whether it is awake, enabled and active
// is for the passes to check.
bool World::Belongs(int l, const Component& c) {
    return l == kStarting ? !c.started_ : l == kUpdating ? !c.skipsUpdate_ : !c.skipsVisual_;
}

// Keeps each list sorted by sequence and free of duplicates. A new component has the highest
// number and is appended; one enabled later goes back to its place, as 7 goes before 9 in 2, 5, 9.
// A component disabled and enabled again before compaction still has listed_ set and keeps its old
// entry.
void World::ListComponent(Component& c) {
    for (int l = 0; l < kListCount; ++l) {
        if (c.listed_[l] || !Belongs(l, c)) continue;
        auto& list = lists_[l];
        if (list.empty() || list.back().sequence < c.sequence_)
            list.push_back({c.sequence_, &c});
        else
            list.insert(At(list, c.sequence_), {c.sequence_, &c});
        c.listed_[l] = true;
    }
}

void World::ForgetComponent(Component& c) {
    // Removes in constant time by moving the last member into the gap, so members is not in
    // creation order. When c is itself the last, the assignments change nothing and pop_back
    // removes it.
    if (ComponentClass* k = c.class_) {
        Component* last = k->members.back();
        k->members[c.classPos_] = last;
        last->classPos_ = c.classPos_;
        k->members.pop_back();
        c.class_ = nullptr;
    }
    for (int l = 0; l < kListCount; ++l) {
        if (!c.listed_[l]) continue;
        auto it = At(lists_[l], c.sequence_);
        // Cleared, not erased, so that a walk in progress keeps its positions. The entry must not
        // keep the pointer, because the caller frees the component next.
        if (it != lists_[l].end() && it->sequence == c.sequence_) it->component = nullptr;
        c.listed_[l] = false;
    }
    listsChanged_ = true;
}

void World::CompactLists() {
    // During a walk this does nothing and leaves listsChanged_ set, so a later flush does the
    // work.
    if (!listsChanged_ || iterating_) return;
    listsChanged_ = false;
    for (int l = 0; l < kListCount; ++l) {
        auto& list = lists_[l];
        // Compacts in place and keeps the order; keep never passes the entry being read. A dropped
        // component loses its listed_ mark, without which ListComponent would refuse to add it
        // again.
        size_t keep = 0;
        for (const Listed& e : list) {
            Component* c = e.component;
            if (!c) continue;
            if (c->enabledState_ && !c->removed_ && Belongs(l, *c))
                list[keep++] = e;
            else
                c->listed_[l] = false;
        }
        list.resize(keep);
    }
}

// Debug check that a component due in this pass is in its list; one left out would silently never
// be called. The conditions mirror the early returns in the three passes, so change them together.
void World::CheckListed(int l) const {
#ifndef NDEBUG
    for (const ComponentSlot& slot : components_) {
        const Component* c = slot.component;
        if (!c || c->removed_ || !c->enabled_ || !c->object_->activeInHierarchy()) continue;
        bool called = l == kStarting   ? c->awoken_ && !c->started_
                      : l == kUpdating ? c->started_ && !c->skipsUpdate_
                                       : c->awoken_ && !c->skipsVisual_;
        assert(!called || c->listed_[l]);
    }
#else
    (void)l;
#endif
}

// Takes ownership and completes id, type, sequence and class membership before Awake, which may
// already look the component up. While loading_ is set or the object is inactive, waking is left
// to a later AwakeTree.
void World::AttachComponent(Object& object, std::unique_ptr<Component> component) {
    Component* c = component.release();
    uint32_t index;
    if (!freeComponents_.empty()) {
        index = freeComponents_.back();
        freeComponents_.pop_back();
    } else {
        index = static_cast<uint32_t>(components_.size());
        components_.push_back({});
    }
    components_[index].component = c;
    c->object_ = &object;
    c->id_ = ComponentId{index, components_[index].generation};
    if (!c->type_) c->type_ = registry_->FindFor(*c);
    // Numbers only grow and are not reused, unlike slot indexes, so they can serve as creation
    // order.
    c->sequence_ = nextSequence_++;
    ComponentClass& k = ClassOf(*c);
    c->class_ = &k;
    c->classPos_ = static_cast<uint32_t>(k.members.size());
    k.members.push_back(c);
    object.components_.emplace_back(c);
    if (!loading_ && object.activeInHierarchy()) {
        // Set before the call, so that an AwakeTree triggered from inside Awake does not wake the
        // component twice.
        c->awoken_ = true;
        c->Awake();
        NotifyEnabledChanged(*c);
    }
}

// Awakens (once) and enables every component of the reachable part of the
// subtree. Callbacks may change the hierarchy, so children are copied first.
void World::AwakeTree(Object& object) {
    if (loading_ || !object.activeInHierarchy()) return;
    // Goes by index because Awake and OnEnable may add components and so move the array.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->removed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        NotifyEnabledChanged(*c);
        // A callback may have deactivated the object; its remaining components and its children
        // must then stay asleep.
        if (!object.activeInHierarchy()) return;
    }
    std::vector<Object*> children = object.children_;
    // Checked again for each child, since callbacks that ran after the copy may have moved or
    // deactivated it.
    for (Object* child : children)
        if (child->parent_ == &object && child->active_) AwakeTree(*child);
}

// Compares the state that should hold with the last one reported, so repeated calls send no second
// callback. Enabling a component on an inactive object does nothing yet; OnEnable comes when the
// object becomes active. enabledState_ changes before the callback, so a nested call sees the new
// state.
void World::NotifyEnabledChanged(Component& c) {
    bool want = c.awoken_ && c.enabled_ && !c.removed_ && c.object_->activeInHierarchy();
    if (want == c.enabledState_) return;
    c.enabledState_ = want;
    if (want)
        ListComponent(c);
    else
        listsChanged_ = true;
    if (want)
        c.OnEnable();
    else if (!c.removed_)
        c.OnDisable();
}

void World::Destroy(Object& object) {
    // Deferred: from here on Resolve and Find no longer return the object, but its memory stays
    // until FlushRemovals. A second call is ignored, which keeps it from being queued twice.
    if (object.destroyPending_) return;
    // Read before the object is marked and its active state invalidated; only an object that was
    // active is told of its deactivation.
    bool wasActive = object.activeInHierarchy();
    object.destroyPending_ = true;
    object.InvalidateActive();
    HierarchyChanged();
    tweens_->Cancel(object);
    if (wasActive) object.NotifyActivation(false);
    destroyedObjects_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.removed_) return;
    // The passes skip the component from now on. No OnDisable is sent on this path; OnDestroy
    // follows in FlushRemovals if the component was awoken.
    component.removed_ = true;
    component.enabledState_ = false;
    listsChanged_ = true;
    tweens_->Cancel(component);
    removedComponents_.push_back(&component);
}

// An id of index 3 and generation 5 stops matching once that object is freed, since slot 3 then
// has generation 6, whoever occupies it. An object waiting for removal also gives null.
Object* World::Resolve(ObjectId id) const {
    if (id.index >= objects_.size()) return nullptr;
    const ObjectSlot& s = objects_[id.index];
    if (s.generation != id.generation || !s.object || s.object->destroyPending_) return nullptr;
    return s.object.get();
}

Component* World::Resolve(ComponentId id) const {
    if (id.index >= components_.size()) return nullptr;
    const ComponentSlot& s = components_[id.index];
    if (s.generation != id.generation || !s.component || s.component->removed_) return nullptr;
    return s.component;
}

// Leaves the object in no list at all, neither under a parent nor among the roots; the caller has
// to place it again or free it.
void World::DetachFromParent(Object& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find(list.begin(), list.end(), &object);
    if (it != list.end()) list.erase(it);
    object.parent_ = nullptr;
    object.InvalidateActive();
    object.MarkWorldDirty();
    HierarchyChanged();
}

void World::DestroyNow(Object& object, bool callbacks) {
    // Children go first, so their OnDestroy runs while the parent still exists. The copy is needed
    // because each child removes itself from children_.
    std::vector<Object*> children = object.children_;
    for (Object* child : children)
        DestroyNow(*child, callbacks);
    for (auto& owned : object.components_) {
        Component* c = owned.get();
        bool wasRemoved = c->removed_;
        // Set before OnDestroy, so that a Destroy call on the same component from there is ignored
        // and does not queue it again.
        c->removed_ = true;
        if (callbacks && c->awoken_) c->OnDestroy();
        components_[c->id_.index].component = nullptr;
        ++components_[c->id_.index].generation;
        freeComponents_.push_back(c->id_.index);
        ForgetComponent(*c);
        if (wasRemoved) {
            // Also queued for removal: make that entry a no-op.
            auto q = std::find(removedComponents_.begin(), removedComponents_.end(), c);
            if (q != removedComponents_.end()) *q = nullptr;
        }
    }
    // Last, so that nothing started by the callbacks above keeps writing
    // to memory that goes now.
    for (auto& owned : object.components_)
        tweens_->Cancel(*owned);
    tweens_->Cancel(object);
    DetachFromParent(object);
    uint32_t index = object.id_.index;
    // The object may be queued itself, for example a child destroyed in the same frame as its
    // parent. FlushRemovals skips null entries and so does not touch freed memory.
    auto q = std::find(destroyedObjects_.begin(), destroyedObjects_.end(), &object);
    if (q != destroyedObjects_.end()) *q = nullptr;
    objects_[index].object.reset();
    ++objects_[index].generation;
    freeObjects_.push_back(index);
}

// Frees the subtree before returning and sends no OnDestroy. Pointers into it are dangling
// afterwards, while ids resolve to null.
void World::DestroyImmediate(Object& object) {
    DestroyNow(object, false);
}

void World::FlushRemovals() {
    // Repeats until both queues are empty, because an OnDestroy may destroy more. Each queue is
    // taken from the back, so what was queued last goes first.
    while (!removedComponents_.empty() || !destroyedObjects_.empty()) {
        while (!removedComponents_.empty()) {
            Component* c = removedComponents_.back();
            removedComponents_.pop_back();
            if (!c) continue;
            if (c->awoken_) c->OnDestroy();
            tweens_->Cancel(*c);
            Object& o = *c->object_;
            // Searched after OnDestroy, which may have changed the component list. The erase must
            // stay the last step, as the lines before it still use c.
            auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                   [c](const auto& p) { return p.get() == c; });
            components_[c->id_.index].component = nullptr;
            ++components_[c->id_.index].generation;
            freeComponents_.push_back(c->id_.index);
            ForgetComponent(*c);
            if (it != o.components_.end()) o.components_.erase(it); // deletes c
        }
        while (!destroyedObjects_.empty()) {
            Object* o = destroyedObjects_.back();
            destroyedObjects_.pop_back();
            if (o) DestroyNow(*o, true);
        }
    }
    CompactLists();
}

// Only the flag of a root counts: a surviving root keeps its whole subtree, and the flag on a
// child has no effect here. Objects are freed before this returns, so it must not be called from a
// callback of one of them.
void World::UnloadScene() {
    std::vector<Object*> roots = roots_;
    for (Object* r : roots)
        if (!r->dontDestroyOnLoad_) Destroy(*r);
    FlushRemovals();
    tweens_->Purge();
    timers_->Purge();
    physics_->Clear();
    pointer_->Forget();
}

// Follows names from a root down, as in "Menu/Play", and finds inactive objects too. The first
// match at each level is final: if two roots are named "Menu", only the children of the first are
// searched.
Object* World::Find(const std::string& path) const {
    const std::vector<Object*>* level = &roots_;
    Object* found = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        found = nullptr;
        for (Object* o : *level)
            if (o->name_ == part && !o->destroyPending_) {
                found = o;
                break;
            }
        if (!found) return nullptr;
        if (slash == std::string::npos) break;
        level = &found->children_;
        start = slash + 1;
    }
    return found;
}

void World::RefreshHierarchyOrder() const {
    // Renumbers only after a hierarchy change. The numbers run depth first with parents before
    // children: roots A and C, with B under A, give A 0, B 1, C 2. Pushing in reverse makes the
    // first sibling the first one popped.
    if (orderedVersion_ == hierarchyVersion_) return;
    orderedVersion_ = hierarchyVersion_;
    ++orderEpoch_;
    uint32_t next = 0;
    orderStack_.assign(roots_.rbegin(), roots_.rend());
    while (!orderStack_.empty()) {
        Object* o = orderStack_.back();
        orderStack_.pop_back();
        // Skips the whole subtree. Its objects keep an older epoch, which is how InHierarchyOrder
        // tells that their numbers are out of date.
        if (o->destroyPending_) continue;
        o->hierarchyOrder_ = next++;
        o->hierarchyEpoch_ = orderEpoch_;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            orderStack_.push_back(*it);
    }
}

bool World::InHierarchyOrder(const Object& o) const {
    // Does not refresh by itself, so the answer is current only after RefreshHierarchyOrder.
    return o.hierarchyEpoch_ == orderEpoch_;
}

uint32_t World::HierarchyIndex(const Object& o) const {
    RefreshHierarchyOrder();
    // Objects being destroyed, or lying below one, get the highest value and so sort last.
    return InHierarchyOrder(o) ? o.hierarchyOrder_ : UINT32_MAX;
}

// Gives the same order as HierarchyIndex, inactive objects included, as a copy the caller may keep
// while the hierarchy changes.
std::vector<Object*> World::AllObjects() const {
    std::vector<Object*> out;
    std::vector<Object*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        if (o->destroyPending_) continue;
        out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

void World::RegisterCamera(Camera& c) {
    // Only the bare pointer is kept, so a camera has to be unregistered before it is freed.
    cameras_.push_back(&c);
}
void World::UnregisterCamera(Camera& c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &c), cameras_.end());
}
void World::RegisterCanvas(Canvas& c) {
    canvases_.push_back(&c);
}
void World::UnregisterCanvas(Canvas& c) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &c), canvases_.end());
}

Camera* World::mainCamera() const {
    // The camera registered first wins among those active and enabled; with none, the result is
    // null.
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

// ------------------------------------------------------------ frame steps

// Each pass walks its list in creation order. A callback may list
// components (insert them in order), so after each call the walk goes on
// after the sequence number it reached; components attached during the
// pass have the highest numbers.
template <class Call> void World::WalkList(int l, uint64_t limit, Call&& call) {
    CheckListed(l);
    // A count, not a flag, so that a nested walk does not allow compaction while the outer one is
    // still running.
    ++iterating_;
    auto& list = lists_[l];
    size_t i = 0;
    while (i < list.size() && list[i].sequence < limit) {
        const uint64_t sequence = list[i].sequence;
        if (Component* c = list[i].component) call(*c);
        // If a callback at 5 in 2, 5, 9 lists 3, the list becomes 2, 3, 5, 9 and this position
        // holds 3. After(5) then moves on to 9, so 5 is not called twice and 3 waits for the next
        // walk.
        if (i < list.size() && list[i].sequence == sequence)
            ++i;
        else
            i = static_cast<size_t>(After(list, sequence) - list.begin());
    }
    --iterating_;
}

// Components added by a Start are started in the same pass.
void World::StartComponents() {
    WalkList(kStarting, UINT64_MAX, [this](Component& c) {
        // Entries can be stale until the next compaction, so the state is checked again before
        // each call.
        if (c.started_ || c.removed_ || !c.awoken_ || !c.enabled_) return;
        if (!c.object_->activeInHierarchy()) return;
        c.started_ = true;
        // A started component no longer belongs in the starting list, and this makes the next
        // flush drop it.
        listsChanged_ = true;
        c.Start();
    });
}

// Components added during the pass wait for the next frame.
void World::UpdateComponents() {
    // The limit is read before the walk: if nextSequence_ is 10, a component attached by an Update
    // gets 10 or more and is not reached.
    WalkList(kUpdating, nextSequence_, [](Component& c) {
        if (!c.started_ || c.removed_ || !c.enabled_ || c.skipsUpdate_) return;
        if (!c.object_->activeInHierarchy()) return;
        c.Update();
    });
}

void World::VisualUpdate(double dt) {
    // Does not ask for started_: a component attached during this frame's Update is already
    // animated here, before its Start in the next frame.
    WalkList(kVisual, nextSequence_, [dt](Component& c) {
        if (c.removed_ || !c.enabled_ || !c.awoken_ || c.skipsVisual_) return;
        if (!c.object_->activeInHierarchy()) return;
        c.AdvanceVisual(dt);
    });
}

} // namespace zb
