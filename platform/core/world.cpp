#include "platform/core/world.h"

#include "platform/audio/audio_system.h"
#include "platform/audio/headless_audio.h"
#include "platform/core/component.h"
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
#include "platform/time/time.h"
#include "platform/time/timers.h"
#include "platform/tween/tweens.h"

#include <algorithm>
#include <stdexcept>

namespace zb {

World::World(WorldConfig config, Backends backends)
    : registry_(config.registry), time_(std::make_unique<Time>()),
      input_(std::make_unique<Input>()), pointer_(std::make_unique<PointerRouter>(*this)),
      log_(std::make_unique<Log>()),
      trace_(std::make_unique<Trace>()), settings_(std::make_unique<Settings>()),
      random_(std::make_unique<Random>(config.seed)),
      visualRandom_(std::make_unique<Random>(config.seed ^ 0x9e3779b97f4a7c15ull)),
      app_(std::make_unique<Application>()) {
    if (!registry_) throw std::invalid_argument("World needs a registry");
    screen_.width = config.screenWidth;
    screen_.height = config.screenHeight;
    app_->internetReachable = config.online;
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
    analytics_ =
        backends.analytics ? std::move(backends.analytics) : std::make_unique<MemoryAnalytics>();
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
    for (Object* r : roots)
        DestroyNow(*r, true);
    for (Component* c : removedComponents_)
        delete c;
    removedComponents_.clear();
}

int World::frame() const {
    return time_->frameCount();
}

void World::Step(double dt) {
    time_->Advance(firstFrame_ ? 0.0 : dt);
    firstFrame_ = false;
    trace_->SetClock(frame(), time_->unscaledTime());
    audio_->backend().Advance(time_->unscaledTime());

    // 1. Input; a full-screen ad takes the pointer from the game.
    input_->Sample();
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
    // 8. Visual-only animation.
    VisualUpdate(time_->deltaTime());
    // 9. Render.
    if (render_) render_->Render(*this);
    // 10. Structural changes, then a requested scene load.
    FlushRemovals();
    if (scenes_->pending()) {
        scenes_->ProcessPending();
        FlushRemovals();
    }
}

// ---------------------------------------------------------------- objects

Object& World::CreateObject(std::string name, Object* parent) {
    uint32_t index;
    if (!freeObjects_.empty()) {
        index = freeObjects_.back();
        freeObjects_.pop_back();
    } else {
        index = static_cast<uint32_t>(objects_.size());
        objects_.push_back({});
    }
    ObjectSlot& slot = objects_[index];
    slot.object =
        std::make_unique<Object>(*this, ObjectId{index, slot.generation}, std::move(name));
    Object& o = *slot.object;
    o.parent_ = parent;
    if (parent)
        parent->children_.push_back(&o);
    else
        roots_.push_back(&o);
    return o;
}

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
    object.components_.emplace_back(c);
    order_.push_back(c);
    if (!loading_ && object.activeInHierarchy()) {
        c->awoken_ = true;
        c->Awake();
        NotifyEnabledChanged(*c);
    }
}

// Awakens (once) and enables every component of the reachable part of the
// subtree. Callbacks may change the hierarchy, so children are copied first.
void World::AwakeTree(Object& object) {
    if (loading_ || !object.activeInHierarchy()) return;
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        if (c->removed_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        NotifyEnabledChanged(*c);
        if (!object.activeInHierarchy()) return;
    }
    std::vector<Object*> children = object.children_;
    for (Object* child : children)
        if (child->parent_ == &object && child->active_) AwakeTree(*child);
}

void World::NotifyEnabledChanged(Component& c) {
    bool want = c.awoken_ && c.enabled_ && !c.removed_ && c.object_->activeInHierarchy();
    if (want == c.enabledState_) return;
    c.enabledState_ = want;
    if (want)
        c.OnEnable();
    else if (!c.removed_)
        c.OnDisable();
}

void World::Destroy(Object& object) {
    if (object.destroyPending_) return;
    bool wasActive = object.activeInHierarchy();
    object.destroyPending_ = true;
    if (wasActive) object.NotifyActivation(false);
    destroyedObjects_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.removed_) return;
    component.removed_ = true;
    component.enabledState_ = false;
    removedComponents_.push_back(&component);
}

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

void World::DetachFromParent(Object& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find(list.begin(), list.end(), &object);
    if (it != list.end()) list.erase(it);
    object.parent_ = nullptr;
}

void World::DestroyNow(Object& object, bool callbacks) {
    std::vector<Object*> children = object.children_;
    for (Object* child : children)
        DestroyNow(*child, callbacks);
    for (auto& owned : object.components_) {
        Component* c = owned.get();
        bool wasRemoved = c->removed_;
        c->removed_ = true;
        if (callbacks && c->awoken_) c->OnDestroy();
        components_[c->id_.index].component = nullptr;
        ++components_[c->id_.index].generation;
        freeComponents_.push_back(c->id_.index);
        auto it = std::find(order_.begin(), order_.end(), c);
        if (it != order_.end()) *it = nullptr;
        if (wasRemoved) {
            // Also queued for removal: make that entry a no-op.
            auto q = std::find(removedComponents_.begin(), removedComponents_.end(), c);
            if (q != removedComponents_.end()) *q = nullptr;
        }
    }
    DetachFromParent(object);
    uint32_t index = object.id_.index;
    auto q = std::find(destroyedObjects_.begin(), destroyedObjects_.end(), &object);
    if (q != destroyedObjects_.end()) *q = nullptr;
    objects_[index].object.reset();
    ++objects_[index].generation;
    freeObjects_.push_back(index);
}

void World::DestroyImmediate(Object& object) {
    DestroyNow(object, false);
}

void World::FlushRemovals() {
    while (!removedComponents_.empty() || !destroyedObjects_.empty()) {
        while (!removedComponents_.empty()) {
            Component* c = removedComponents_.back();
            removedComponents_.pop_back();
            if (!c) continue;
            if (c->awoken_) c->OnDestroy();
            Object& o = *c->object_;
            auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                   [c](const auto& p) { return p.get() == c; });
            components_[c->id_.index].component = nullptr;
            ++components_[c->id_.index].generation;
            freeComponents_.push_back(c->id_.index);
            auto ord = std::find(order_.begin(), order_.end(), c);
            if (ord != order_.end()) *ord = nullptr;
            if (it != o.components_.end()) o.components_.erase(it); // deletes c
        }
        while (!destroyedObjects_.empty()) {
            Object* o = destroyedObjects_.back();
            destroyedObjects_.pop_back();
            if (o) DestroyNow(*o, true);
        }
    }
    order_.erase(std::remove(order_.begin(), order_.end(), nullptr), order_.end());
}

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
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

// ------------------------------------------------------------ frame steps

void World::StartComponents() {
    for (size_t i = 0; i < order_.size(); ++i) {
        Component* c = order_[i];
        if (!c || c->started_ || c->removed_ || !c->awoken_ || !c->enabled_) continue;
        if (!c->object_->activeInHierarchy()) continue;
        c->started_ = true;
        c->Start();
    }
}

void World::UpdateComponents() {
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = order_[i];
        if (!c || !c->started_ || c->removed_ || !c->enabled_) continue;
        if (!c->object_->activeInHierarchy()) continue;
        c->Update();
    }
}

void World::VisualUpdate(double dt) {
    const size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = order_[i];
        if (!c || c->removed_ || !c->enabled_ || !c->awoken_) continue;
        if (!c->object_->activeInHierarchy()) continue;
        c->AdvanceVisual(dt);
    }
}

} // namespace zb
