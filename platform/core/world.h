#pragma once
// The world: every object, component and engine service of one running game,
// and the frame. Step() runs one frame in this fixed order:
//
//   1. sample input (and let a full-screen ad take the pointer);
//   2. pointer events (PointerRouter): down goes to the topmost live element
//      under the pointer (interface first, then world colliders by sorting
//      order); drag and up go to the object that took the down;
//   3. Start for components that have not started;
//   4. Update for every enabled component of every active object;
//   5. trigger-enter events for collider pairs that began to overlap;
//   6. timed calls and waits that are due (scaled time);
//   7. tweens (scaled time), with their start and completion callbacks;
//   8. animators and particles (visual only);
//   9. render (nothing headless);
//  10. deferred removals, then a requested scene load.
//
// Structural changes requested during the frame (removing components,
// destroying objects, loading a scene) take effect in step 10.
#include "platform/audio/audio_backend.h"
#include "platform/core/component_class.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/input/screen.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/analytics_backend.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zb {

class AdsSdk;
class AnalyticsBackend;
class Application;
class AudioBackend;
class AudioSystem;
class Camera;
class Canvas;
class Component;
class Input;
class Log;
class Modal;
class Object;
class Physics2D;
class PointerRouter;
class Prefs;
class Random;
class Registry;
class RenderBackend;
class SceneManager;
class Settings;
class Texts;
class Time;
class Timers;
class Trace;
class Tweens;

struct WorldConfig {
    const Registry* registry = nullptr; // required
    std::vector<std::string> buildList; // scene files by build index
    std::string prefsPath;              // empty: in memory
    std::string soundsDir;              // generated clips
    uint64_t seed = 1;
    // A run that must repeat exactly (headless, a replay, a given seed).
    // Otherwise freshRandom() differs between starts.
    bool repeatable = true;
    bool online = true;
    int screenWidth = 1360;
    int screenHeight = 768;
};

struct Backends {
    std::unique_ptr<AudioBackend> audio;         // default: headless
    std::unique_ptr<AnalyticsBackend> analytics; // default: in memory
    std::unique_ptr<AdsSdk> ads;                 // default: none
    RenderBackend* render = nullptr;             // not owned; none headless
};

class World {
public:
    explicit World(WorldConfig config, Backends backends = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // One frame of `dt` unscaled seconds.
    void Step(double dt);

    // Objects. New objects are active, at the origin, as the last root (or
    // the last child of `parent`).
    Object& CreateObject(std::string name, Object* parent = nullptr);
    // Deferred to the end of the frame; the object (and its subtree) gets no
    // callback after this call.
    void Destroy(Object& object);
    void Destroy(Component& component);
    Object* Resolve(ObjectId id) const;
    Component* Resolve(ComponentId id) const;
    template <class T> T* Resolve(ComponentId id) const {
        Component* c = Resolve(id);
        return c && IsA<T>(*c) ? static_cast<T*>(c) : nullptr;
    }

    const std::vector<Object*>& roots() const { return roots_; }
    // Object by path of names from a root ("Canvas/Panel/Ok"); nullptr if none.
    Object* Find(const std::string& path) const;
    // Every object, depth first in hierarchy order (the draw order).
    std::vector<Object*> AllObjects() const;
    // Components by type, from the world's index of components by class, in
    // hierarchy order and, within an object, in the order they were added;
    // objects being destroyed and removed components are left out. The
    // second form fills `out` (cleared first), so that a caller that keeps
    // its vector allocates nothing once it has grown.
    template <class T> T* FindComponent() const;
    template <class T> std::vector<T*> FindComponents() const;
    template <class T> void FindComponents(std::vector<T*>& out) const;
    // An object's place in hierarchy order (the draw order), from 0; none
    // (UINT32_MAX) for an object being destroyed. Kept until the hierarchy
    // changes.
    uint32_t HierarchyIndex(const Object& o) const;

    // The first enabled camera of an active object; nullptr when none.
    Camera* mainCamera() const;

    Time& time() { return *time_; }
    const Time& time() const { return *time_; }
    Input& input() { return *input_; }
    PointerRouter& pointer() { return *pointer_; }
    Tweens& tweens() { return *tweens_; }
    Timers& timers() { return *timers_; }
    Physics2D& physics() { return *physics_; }
    SceneManager& scenes() { return *scenes_; }
    Log& log() { return *log_; }
    Random& random() { return *random_; }
    Prefs& prefs() { return *prefs_; }
    Application& app() { return *app_; }
    AudioSystem& audio() { return *audio_; }
    // Holds that stop play (platform/core/modal.h).
    Modal& modal() { return *modal_; }
    const Modal& modal() const { return *modal_; }
    Trace& trace() { return *trace_; }
    Settings& settings() { return *settings_; }
    // What a person reads, in their language.
    Texts& texts() { return *texts_; }
    const Texts& texts() const { return *texts_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    const Registry& registry() const { return *registry_; }
    AnalyticsBackend& analytics() { return *analytics_; }
    AdsSdk* ads() { return ads_.get(); }
    RenderBackend* renderer() const { return render_; }
    void SetRenderer(RenderBackend* r) { render_ = r; }

    // The game's own state, one object per type T: made on first use (from
    // the world when T can be built from a World&), owned by the world and
    // kept until it goes, after its objects. A fresh world has a fresh one.
    template <class T> T& slot();

    // Frame number of the running frame (0 for the first).
    int frame() const;
    // Set while a scene file is being built: Awake waits for the whole file.
    bool loading() const { return loading_; }

    // Engine-internal: used by Object, Component and the loader.
    void AttachComponent(Object& object, std::unique_ptr<Component> component);
    void AwakeTree(Object& object);
    void BeginLoad() { loading_ = true; }
    void EndLoad() { loading_ = false; }
    void DestroyImmediate(Object& object); // no callbacks; rolls back a failed load
    void UnloadScene();                    // destroys every non-surviving object now
    void FlushRemovals();
    void NotifyEnabledChanged(Component& c);
    // A component learnt it has no Update or AdvanceVisual, or started: the
    // per-frame lists are compacted at the end of the frame.
    void ComponentListsChanged() { listsChanged_ = true; }
    // An object was created, moved in the hierarchy or is being destroyed.
    void HierarchyChanged() { ++hierarchyVersion_; }

    // Cameras and canvases register themselves while awake, so that per-frame
    // lookups need no search.
    void RegisterCamera(Camera& c);
    void UnregisterCamera(Camera& c);
    void RegisterCanvas(Canvas& c);
    void UnregisterCanvas(Canvas& c);
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // Visual effects draw their own random numbers, so that drawing or not
    // drawing never changes the game's random sequence.
    Random& visualRandom() { return *visualRandom_; }
    // Numbers a player must not be able to learn by restarting (the parental
    // gate's questions): from the system's random device unless the run is
    // repeatable, then seeded like the rest.
    Random& freshRandom() { return *freshRandom_; }

private:
    friend class Object;
    void StartComponents();
    void UpdateComponents();
    void VisualUpdate(double dt);
    void DestroyNow(Object& object, bool callbacks);
    void DetachFromParent(Object& object);
    ComponentClass& ClassOf(const Component& c);
    // Takes a component out of the index by type and the per-frame lists,
    // just before its memory goes.
    void ForgetComponent(Component& c);
    // Puts a component that just became reachable and enabled into the
    // per-frame lists it belongs to.
    void ListComponent(Component& c);
    void CompactLists();
    // Whether a listed component still belongs in list `list`.
    static bool Belongs(int list, const Component& c);
    template <class Call> void WalkList(int list, uint64_t limit, Call&& call);
    // Debug builds: every component a pass would call is in its list.
    void CheckListed(int list) const;
    // Numbers every reachable object in hierarchy order, when the hierarchy
    // changed since the last time.
    void RefreshHierarchyOrder() const;
    bool InHierarchyOrder(const Object& o) const;
    template <class T>
    void CollectComponents(std::vector<std::pair<uint64_t, Component*>>& out) const;

    const Registry* registry_;
    Screen screen_;
    std::unique_ptr<Time> time_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<PointerRouter> pointer_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Texts> texts_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Random> visualRandom_;
    std::unique_ptr<Random> freshRandom_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Modal> modal_;
    std::unique_ptr<AnalyticsBackend> analytics_;
    std::unique_ptr<AdsSdk> ads_;
    RenderBackend* render_ = nullptr;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<Physics2D> physics_;
    std::unique_ptr<SceneManager> scenes_;

    struct ObjectSlot {
        std::unique_ptr<Object> object;
        uint32_t generation = 0;
    };
    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> freeObjects_;
    std::vector<Object*> roots_;

    struct ComponentSlot {
        Component* component = nullptr;
        uint32_t generation = 0;
    };
    std::vector<ComponentSlot> components_;
    std::vector<uint32_t> freeComponents_;
    // The per-frame lists, each in creation order (the Start, Update and
    // visual order): components not yet started, components that may have
    // an Update, components that may have an AdvanceVisual. A component is
    // listed when it becomes awake, enabled and reachable (its OnEnable
    // state turns on) and leaves at the end of a frame in which it is not,
    // or started, or showed it has no such callback. Entries of components
    // that go are set to null.
    enum ListIndex { kStarting, kUpdating, kVisual, kListCount };
    struct Listed {
        uint64_t sequence;
        Component* component;
    };
    std::vector<Listed> lists_[kListCount];
    bool listsChanged_ = false;
    int iterating_ = 0; // a per-frame list is being walked: no compaction
    uint64_t nextSequence_ = 0;
    std::vector<std::unique_ptr<ComponentClass>> classes_;
    std::unordered_map<std::type_index, ComponentClass*> classByType_;
    uint64_t hierarchyVersion_ = 0;
    mutable uint64_t orderedVersion_ = ~0ull;
    mutable uint32_t orderEpoch_ = 0;
    mutable std::vector<Object*> orderStack_;
    mutable std::vector<std::pair<uint64_t, Component*>> found_;
    // By type looked up (detail::TypeQuery): the classes, by their place in
    // classes_, whose components are of that type; those met while they had
    // no component to ask are asked again once they have one. A screen that
    // looks a type up every frame then walks only its classes.
    struct ClassesOfType {
        size_t scanned = 0;
        std::vector<size_t> yes, unknown;
    };
    mutable std::vector<ClassesOfType> classesOfType_;
    std::vector<Component*> removedComponents_;
    std::vector<Object*> destroyedObjects_;
    bool loading_ = false;
    bool firstFrame_ = true;
    std::vector<Camera*> cameras_;
    std::vector<Canvas*> canvases_;

    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T> struct Slot final : SlotBase {
        template <class... A> explicit Slot(A&... a) : value(a...) {}
        T value;
    };
    // Last: the game's state goes first, once the objects are gone and
    // while every service it may hold things of is still there. By the
    // type's number (detail::TypeQuery), as the state is reached every frame.
    std::vector<std::unique_ptr<SlotBase>> slots_;
};

} // namespace zb

#include "platform/core/object.h"

// Each match keyed by its object's place in hierarchy order (high half) and
// its attach order (low half: a component's place within its object).
template <class T>
void zb::World::CollectComponents(std::vector<std::pair<uint64_t, Component*>>& out) const {
    out.clear();
    RefreshHierarchyOrder();
    const uint32_t query = detail::TypeQuery<T>();
    if (classesOfType_.size() <= query) classesOfType_.resize(query + 1);
    ClassesOfType& of = classesOfType_[query];
    auto ask = [&](size_t i) { // true once the class's answer is known
        const ComponentClass& k = *classes_[i];
        if (k.members.empty()) return false;
        if (k.Is<T>(*k.members.front()))
            of.yes.insert(std::lower_bound(of.yes.begin(), of.yes.end(), i), i);
        return true;
    };
    if (!of.unknown.empty())
        of.unknown.erase(std::remove_if(of.unknown.begin(), of.unknown.end(), ask),
                         of.unknown.end());
    for (; of.scanned < classes_.size(); ++of.scanned)
        if (!ask(of.scanned)) of.unknown.push_back(of.scanned);
    for (const size_t i : of.yes) {
        const ComponentClass& k = *classes_[i];
        for (Component* c : k.members) {
            if (c->removed() || !InHierarchyOrder(c->object())) continue;
            out.emplace_back(
                (uint64_t{c->object().hierarchyOrder_} << 32) | (c->sequence_ & 0xffffffffu), c);
        }
    }
}

template <class T> T& zb::World::slot() {
    const uint32_t index = detail::TypeQuery<T>();
    if (slots_.size() <= index) slots_.resize(index + 1);
    std::unique_ptr<SlotBase>& s = slots_[index];
    if (!s) {
        if constexpr (std::is_constructible_v<T, World&>)
            s = std::make_unique<Slot<T>>(*this);
        else
            s = std::make_unique<Slot<T>>();
    }
    return static_cast<Slot<T>&>(*s).value;
}

template <class T> T* zb::World::FindComponent() const {
    CollectComponents<T>(found_);
    auto best = std::min_element(found_.begin(), found_.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
    return best == found_.end() ? nullptr : static_cast<T*>(best->second);
}

template <class T> void zb::World::FindComponents(std::vector<T*>& out) const {
    CollectComponents<T>(found_);
    std::sort(found_.begin(), found_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    for (const auto& [key, c] : found_)
        out.push_back(static_cast<T*>(c));
}

template <class T> std::vector<T*> zb::World::FindComponents() const {
    std::vector<T*> out;
    FindComponents(out);
    return out;
}
