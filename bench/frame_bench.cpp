// One headless frame of a busy scene: a few hundred objects with sprites,
// colliders and animators, 200 live tweens and 50 pending timed calls.
// Reports the time per frame and the heap allocations per frame, which in
// steady state must be zero.
#include "alloc_counter.h"
#include "game/register_game.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/time/timers.h"
#include "platform/tween/tweens.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Does what a typical controller does each frame: reads the pointer and
// tests a few colliders.
class Busy : public zb::Component {
public:
    // Both point at colliders owned by other objects in the world. They may stay null, in which
    // case Update skips the tests that need them.
    zb::BoxCollider2D* a = nullptr;
    zb::BoxCollider2D* b = nullptr;
    int hits = 0;
    void Tick() { ++hits; }
    void Update() override {
        // The camera is used without a null check, so a world holding this component needs a main
        // camera. BusyWorld creates one before anything else.
        zb::Vec3 p = world().mainCamera()->ScreenToWorldPoint(world().input().pointer());
        if (a && a->Contains(p)) ++hits;
        if (a && b && a->Overlaps(*b)) ++hits;
    }
};

// The world is given a pointer to the registry, so the registry is declared first: members are
// destroyed in reverse order and the world goes before it.
struct BusyWorld {
    zb::Registry registry;
    std::unique_ptr<zb::World> world;

    explicit BusyWorld(int objects) {
        RegisterGameTypes(registry);
        // The timed calls below name Tick by string, so the method is registered under that same
        // text.
        registry.Add<Busy>("Busy").Method("Tick", &Busy::Tick);
        zb::WorldConfig config;
        config.registry = &registry;
        world = std::make_unique<zb::World>(std::move(config));
        zb::Object& cam = world->CreateObject("Main Camera");
        cam.AddComponent<zb::Camera>().aspect = 85.0f / 48.0f;
        zb::Object* parent = nullptr;
        std::vector<zb::BoxCollider2D*> colliders;
        for (int i = 0; i < objects; ++i) {
            // Item 0 already opens a group, so parent is set before its first use. With 300
            // objects this gives 30 groups of ten.
            if (i % 10 == 0) parent = &world->CreateObject("group");
            zb::Object& o = world->CreateObject("item", parent);
            // Columns run from -8 to 8 and rows from -4 to 4. The pattern repeats after 17 * 9 =
            // 153 items, so item 153 lies exactly on item 0.
            o.SetLocalPosition({static_cast<float>(i % 17) - 8, static_cast<float>(i % 9) - 4, 0});
            o.AddComponent<zb::SpriteRenderer>().sortingOrder = i % 20;
            colliders.push_back(&o.AddComponent<zb::BoxCollider2D>());
            if (i % 25 == 0) colliders.back()->isTrigger = true;
            if (i % 3 == 0) o.AddComponent<zb::Animator>();
            if (i % 20 == 0) {
                auto& busy = o.AddComponent<Busy>();
                // The first collider belongs to this item, the second to item 0. For item 0 they
                // are the same collider.
                busy.a = colliders.back();
                busy.b = colliders.front();
            }
        }
        auto& tweens = world->tweens();
        std::vector<zb::Object*> items;
        for (zb::BoxCollider2D* c : colliders)
            items.push_back(&c->object());
        // Fifty tweens of each kind, dealt out in turn. The modulo needs at least one item, and
        // the 1e6 durations keep the tweens from ending during the run.
        for (int i = 0; i < 200; ++i) {
            zb::Object& o = *items[static_cast<size_t>(i) % items.size()];
            switch (i % 4) {
            case 0:
                tweens.Move(o, {1, 1, 0}, 1e6f);
                break;
            case 1:
                tweens.Rotate(o, {0, 0, 90}, 1e6f);
                break;
            case 2:
                tweens.Scale(o, 2, 1e6f);
                break;
            default:
                tweens.Fade(*o.GetComponent<zb::SpriteRenderer>(), 0, 1e6f);
                break;
            }
        }
        auto busies = world->FindComponents<Busy>();
        // With 300 objects there are 15 Busy components, so five of them get four calls and the
        // other ten get three.
        for (int i = 0; i < 50; ++i)
            busies[static_cast<size_t>(i) % busies.size()]->Invoke("Tick", 1e6 + i);
        for (int i = 0; i < 10; ++i)
            world->Step(1.0 / 60); // warm up: pools and lists sized
    }
};

void BM_Frame(benchmark::State& state) {
    BusyWorld w(static_cast<int>(state.range(0)));
    size_t frames = 0;
    // Read after the constructor, so that building the world and its warm-up steps stay out of the
    // difference.
    size_t before = zbbench::AllocationCount();
    for (auto _ : state) {
        w.world->Step(1.0 / 60);
        ++frames;
    }
    size_t allocations = zbbench::AllocationCount() - before;
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocations) / frames : 0;
    state.counters["tweens"] = static_cast<double>(w.world->tweens().active());
    state.counters["timed calls"] = static_cast<double>(w.world->timers().pending());
}
// The argument is the number of objects. The 200 tweens and 50 timed calls stay the same for both
// sizes.
BENCHMARK(BM_Frame)->Arg(300)->Arg(600)->Unit(benchmark::kMicrosecond);

} // namespace
