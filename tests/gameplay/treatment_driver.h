#pragma once
// Drives a headless treatment world as a child would, through the pointer,
// and reads back what the child would notice: sounds (from the trace),
// analytics reports and log lines. Positions are world units.
#include "menus/setting_handler.h"
#include "platform/core/world.h"
#include "platform/physics2d/collider.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/services/trace.h"
#include "support/run_game.h"
#include "support/test_world.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace treatment {

using zb::Object;
using zb::Vec3;

using zbtest::Near;
using zbtest::TraceLine;

class Driver {
public:
    explicit Driver(zbtest::TestWorldOptions o = {}) : t(o), dir(UniqueName()) {
        std::string error;
        t.w().trace().Open(dir / "trace.jsonl", &error);
    }

    zb::World& w() { return t.w(); }

    // ------------------------------------------------------------- driving

    void Step(int frames = 1) { t.Step(frames); }
    void Run(double seconds) { t.Run(seconds); }

    // The set-up's growth, so that the open mouth sits on the patient.
    void Settle() { t.Run(3.2); }

    // Presses at `from`, drags in `frames` steps to `to`, keeps holding there.
    void Press(Vec3 from) {
        t.DownAt(from);
        t.Step();
    }
    void DragTo(Vec3 to, int frames = 15) {
        Vec3 from = pointerWorld;
        for (int i = 1; i <= frames; ++i) {
            t.MoveTo(Vec3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
            t.Step();
        }
        pointerWorld = to;
    }
    void PressAt(Vec3 at) {
        pointerWorld = at;
        Press(at);
    }
    void Release() {
        t.UpAt(pointerWorld);
        t.Step();
    }
    // Holds the pointer still until `done` or `maxFrames` have passed; true
    // when `done` came true.
    template <class F> bool HoldUntil(F done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            t.Step();
        }
        return done();
    }
    // Frames stepped until `done` came true, or -1 after `maxFrames`.
    template <class F> int FramesUntil(F done, int maxFrames = 900) {
        for (int i = 0; i <= maxFrames; ++i) {
            if (done()) return i;
            t.Step();
        }
        return -1;
    }
    void Tap(Vec3 at) {
        PressAt(at);
        Release();
    }

    // Picks up a tool resting at `rest`, `grab` away from its centre, and
    // holds its working point (`tip` from the centre) over `target` until
    // `done`.
    // The drag stops where `done` comes true, so that the event happened in
    // the last frame stepped.
    template <class F> bool UseTool(Vec3 rest, Vec3 tip, Vec3 target, F done, Vec3 grab = {}) {
        PressAt(rest + grab);
        const Vec3 from = pointerWorld, to = target - tip + grab;
        for (int i = 1; i <= 15 && !done(); ++i)
            DragTo(Vec3::Lerp(from, to, static_cast<float>(i) / 15), 1);
        return HoldUntil(done);
    }

    // ---------------------------------------------------------- observing

    // Trace lines of `kind` (every kind when empty); sounds only as they start.
    std::vector<TraceLine> Trace(const std::string& kind = "") {
        t.w().trace().Flush();
        std::vector<TraceLine> out;
        for (auto& line : zbtest::ReadTrace(dir / "trace.jsonl", kind))
            if (line.kind != "sound" || line.op == "start") out.push_back(std::move(line));
        return out;
    }
    int Sounds(const std::string& name) {
        int n = 0;
        for (const auto& s : Trace("sound"))
            n += s.name == name;
        return n;
    }
    // The texts of the GamePlay reports, in order.
    std::vector<std::string> PlayReports() {
        std::vector<std::string> out;
        for (const auto& e : t.analytics->events)
            if (e.name == "GamePlay")
                for (const auto& [key, value] : e.params)
                    if (key == "GamePlayStartWithLevel") out.push_back(value);
        return out;
    }
    static bool ColliderOn(Object* o) {
        auto* c = o->GetComponent<zb::Collider2D>();
        return c && c->isActiveAndEnabled();
    }
    static bool AnimatorOn(Object* o) {
        auto* a = o->GetComponent<zb::Animator>();
        return a && a->enabled();
    }
    static bool SpriteOn(Object* o) {
        auto* s = o->GetComponent<zb::SpriteRenderer>();
        return s && s->enabled();
    }
    static int Order(Object* o) { return o->GetComponent<zb::SpriteRenderer>()->sortingOrder; }

    zbtest::TestWorld t;
    zbtest::TempDir dir;
    Vec3 pointerWorld{};

private:
    static std::string UniqueName() {
        static int n = 0;
        return "small_treatment_" + std::to_string(++n);
    }
};

} // namespace treatment
