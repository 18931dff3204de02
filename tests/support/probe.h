/*
 * Lets tests observe the engine from inside a component. Probes given the same journal write into
 * one list, so the order of callbacks across objects can be compared, while counters and last
 * values show what operations received. Register must run on a registry before scene data can name
 * either type. Keeper covers objects that outlive a scene load, through a static pointer to the
 * one that woke first.
 */
#pragma once
// A test component that records its callbacks and offers operations of each
// argument kind, for engine tests.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/render/particle_system.h"

#include <string>
#include <vector>

namespace zbtest {

class Probe : public zb::Component {
public:
    // Not owned and not a registered field: a test sets it in code, and while it is null only the
    // counters and last values change.
    std::vector<std::string>* journal = nullptr;
    std::string tag = "probe";
    int pings = 0;
    int lastInt = 0;
    bool lastBool = false;
    // Tells Count(0) apart from no call at all, as lastInt is 0 in both cases.
    int intCalls = 0;
    zb::Object* other = nullptr;
    zb::ParticleSystem* sparkle = nullptr; // a reference to a component

    // A probe tagged "a" that gets Count(3) adds "a:count 3".
    void Note(const std::string& what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
    void Awake() override { Note("awake"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void OnPointerDown() override { Note("down"); }
    void OnPointerDrag() override { Note("drag"); }
    void OnPointerUp() override { Note("up"); }
    void OnPointerClick() override { Note("click"); }
    void OnTriggerEnter2D(zb::Collider2D&) override { Note("trigger"); }
    void Ping() {
        ++pings;
        Note("ping");
    }
    void Count(int n) {
        lastInt = n;
        ++intCalls;
        Note("count " + std::to_string(n));
    }
    void Flag(bool b) {
        lastBool = b;
        Note(std::string("flag ") + (b ? "true" : "false"));
    }

    static void Register(zb::Registry& r) {
        r.Add<Probe>("Probe")
            .Field("tag", &Probe::tag)
            .Field("other", &Probe::other)
            .Field("sparkle", &Probe::sparkle)
            .Method("Ping", &Probe::Ping)
            .Method("Count", &Probe::Count)
            .Method("Flag", &Probe::Flag);
    }
};

// Survives loads; a copy met later destroys its own object at creation.
class Keeper : public zb::Component {
public:
    static inline Keeper* instance = nullptr;
    int value = 0;
    void Awake() override {
        if (instance) {
            world().Destroy(object());
            return;
        }
        instance = this;
        object().MarkDontDestroyOnLoad();
    }
    void OnDestroy() override {
        // A duplicate is destroyed as well, and must not clear the first one's claim.
        if (instance == this) instance = nullptr;
    }
    static void Register(zb::Registry& r) {
        r.Add<Keeper>("Keeper").Field("value", &Keeper::value);
    }
};

} // namespace zbtest
