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
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/input/screen.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/analytics_backend.h"

#include <cstdint>
#include <memory>
#include <string>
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
class Object;
class Physics2D;
class PointerRouter;
class Prefs;
class Random;
class Registry;
class RenderBackend;
class SceneManager;
class Settings;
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
    template <class T> T* Resolve(ComponentId id) const { return dynamic_cast<T*>(Resolve(id)); }

    const std::vector<Object*>& roots() const { return roots_; }
    // Object by path of names from a root ("Canvas/Panel/Ok"); nullptr if none.
    Object* Find(const std::string& path) const;
    // Every object, depth first in hierarchy order (the draw order).
    std::vector<Object*> AllObjects() const;
    template <class T> T* FindComponent() const;
    template <class T> std::vector<T*> FindComponents() const;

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
    Trace& trace() { return *trace_; }
    Settings& settings() { return *settings_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    const Registry& registry() const { return *registry_; }
    AnalyticsBackend& analytics() { return *analytics_; }
    AdsSdk* ads() { return ads_.get(); }
    RenderBackend* renderer() const { return render_; }
    void SetRenderer(RenderBackend* r) { render_ = r; }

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

private:
    friend class Object;
    void StartComponents();
    void UpdateComponents();
    void VisualUpdate(double dt);
    void DestroyNow(Object& object, bool callbacks);
    void DetachFromParent(Object& object);

    const Registry* registry_;
    Screen screen_;
    std::unique_ptr<Time> time_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<PointerRouter> pointer_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Random> visualRandom_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Application> app_;
    std::unique_ptr<AudioSystem> audio_;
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
    // Every live component in creation order: the Start and Update order.
    std::vector<Component*> order_;
    std::vector<Component*> removedComponents_;
    std::vector<Object*> destroyedObjects_;
    bool loading_ = false;
    bool firstFrame_ = true;
    std::vector<Camera*> cameras_;
    std::vector<Canvas*> canvases_;
};

} // namespace zb

#include "platform/core/object.h"

template <class T> T* zb::World::FindComponent() const {
    for (Object* o : AllObjects())
        if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}

template <class T> std::vector<T*> zb::World::FindComponents() const {
    std::vector<T*> out;
    for (Object* o : AllObjects())
        for (T* c : o->GetComponents<T>())
            out.push_back(c);
    return out;
}
