#pragma once
// The real treatment scene in a headless world, with the scene's own camera,
// the sounds read back from the trace, and the steps of a child's play that
// lead to each phase.
#include "gameplay/panda_manager.h"
#include "platform/core/world.h"
#include "platform/physics2d/collider.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_loader.h"
#include "platform/services/trace.h"
#include "platform/time/time.h"
#include "support/run_game.h"
#include "support/test_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace authored {

using zb::Object;
using zb::Vec3;

// Where things are once they have come in (world units).
constexpr Vec3 kPasteRest{-6.62f, -1.94f, 0};
constexpr Vec3 kBrushRest{6.56f, -2.9f, 0};
constexpr Vec3 kPliersRest{6.5f, -2.95f, 0};
constexpr float kPanelIn = -7.62f;
constexpr float kPanelAway = -16.48f;

struct Sound {
    int frame = 0;
    std::string op, name;
};

inline zb::Collider2D* Collider(Object* o) {
    return o ? o->GetComponent<zb::Collider2D>() : nullptr;
}
inline bool ColliderOn(Object* o) {
    return Collider(o) && Collider(o)->enabled();
}
inline zb::Animator* AnimatorOf(Object* o) {
    return o ? o->GetComponent<zb::Animator>() : nullptr;
}
inline bool AnimatorOn(Object* o) {
    return AnimatorOf(o) && AnimatorOf(o)->enabled();
}
inline float Alpha(Object* o) {
    return o->GetComponent<zb::SpriteRenderer>()->color.a;
}
using zbtest::Near;
inline Vec3 Centre(Object* o) {
    const zb::Bounds b = Collider(o)->bounds();
    return (b.min + b.max) * 0.5f;
}

class Scene {
public:
    explicit Scene(int animal = 0, uint64_t seed = 1)
        : t(Options(seed)), dir("authored_treatment_" + std::to_string(Counter()++)) {
        GameState::Of(t.w()).selectedAnimal = animal;
        std::string error;
        t.w().trace().Open(dir / "trace.jsonl", &error);
        zb::SceneLoader::LoadFile(t.w(), std::string(ZB_CONTENT_DIR) + "/scenes/treatment.json");
        m = t.w().FindComponent<PandaManager>();
    }

    zb::World& w() { return t.w(); }
    Object* Patient() { return m->Animals[GameState::Of(t.w()).selectedAnimal]; }
    Object* Body() { return Patient()->GetChild(0); }

    // Every sound started or stopped so far.
    std::vector<Sound> Sounds() {
        t.w().trace().Flush();
        std::vector<Sound> out;
        for (const auto& line : zbtest::ReadTrace(dir / "trace.jsonl", "sound"))
            out.push_back({line.frame, line.op, line.name});
        return out;
    }
    // Names of the effects started from frame `from` on, in order.
    std::vector<std::string> Started(int from = 0) {
        std::vector<std::string> out;
        for (const Sound& s : Sounds())
            if (s.op == "start" && s.frame >= from) out.push_back(s.name);
        return out;
    }
    int Count(const std::string& name, int from = 0) {
        int n = 0;
        for (const std::string& s : Started(from))
            n += s == name;
        return n;
    }
    // Frames at which `name` started, from `from` on.
    std::vector<int> StartFrames(const std::string& name, int from = 0) {
        std::vector<int> out;
        for (const Sound& s : Sounds())
            if (s.op == "start" && s.name == name && s.frame >= from) out.push_back(s.frame);
        return out;
    }
    // Game time of the last frame run.
    double now() { return t.w().time().time(); }
    // Steps until the last frame run is the one at game time `seconds`.
    void RunTo(double seconds) {
        while (now() < seconds - 1e-6)
            t.Step();
    }
    // The last frame run.
    int last() { return t.w().frame(); }
    // Steps until `frame` has run.
    void RunToFrame(int frame) {
        while (last() < frame)
            t.Step();
    }

    // A tap on a sprite button of the scene.
    void Tap(Object* button) {
        t.DownAt(button->position());
        t.Step();
        t.UpAt(button->position());
        t.Step();
    }
    // Presses on `at` and, keeping the finger down, moves it by `by`.
    void Grab(const Vec3& at) {
        t.DownAt(at);
        t.Step();
    }
    void DragBy(const Vec3& from, const Vec3& by) {
        t.MoveTo(from + by);
        t.Step();
    }

    // ---- the way to each phase, as a child plays it
    void Grown() { t.Run(4.1); }
    void ToolsIn() {
        Grown();
        Tap(m->gridBrush);
        t.Run(2.1);
    }
    // The tube pressed at its centre and dragged so that its nozzle meets the
    // brush head; the finger stays down.
    void PasteOnBrush() {
        const Vec3 grab = Centre(m->paste);
        Grab(grab);
        DragBy(grab, Centre(m->brushColl) - Centre(m->pasteColl));
    }
    void ReadyToBrush() {
        ToolsIn();
        PasteOnBrush();
        t.UpAt(Centre(m->brushColl));
        t.Step();
        t.Run(4.2);
    }
    // Holds the brush head over each dust item until it is gone.
    void BrushAway() {
        const Vec3 grab = Centre(m->brush);
        Grab(grab);
        Vec3 finger = grab;
        while (!m->dust.empty()) {
            Object* item = m->dust.front();
            finger = finger + (Centre(item) - Centre(m->brushColl));
            t.MoveTo(finger);
            for (int i = 0; i < 600 && !m->dust.empty() && m->dust.front() == item; ++i)
                t.Step();
            ASSERT_NE(m->dust.empty() ? nullptr : m->dust.front(), item);
        }
        t.UpAt(finger);
        t.Step();
    }
    void PliersIn() {
        ReadyToBrush();
        BrushAway();
        t.Run(2.1);
        Tap(m->plierGrid);
        t.Run(1.1);
    }
    // Presses on the resting pliers and holds their jaws on `tooth` until
    // the hit; returns the frame of the hit.
    int HoldPliersOn(Object* tooth) {
        const Vec3 grab = Centre(m->plier);
        Grab(grab);
        EXPECT_EQ(m->dragObject(), m->plier);
        t.MoveTo(grab + (Centre(tooth) - Centre(m->plierColl)));
        for (int i = 0; i < 300 && m->dragObject(); ++i)
            t.Step();
        EXPECT_EQ(m->dragObject(), nullptr) << "no hit on " << tooth->name();
        return t.w().frame();
    }
    Object* Tooth(const std::string& name) {
        for (Object* o : m->pilerTeeths->children())
            if (o->name() == name) return o;
        return nullptr;
    }

    zbtest::TestWorld t;
    zbtest::TempDir dir;
    PandaManager* m = nullptr;

private:
    static zbtest::TestWorldOptions Options(uint64_t seed) {
        zbtest::TestWorldOptions o;
        o.withCamera = false;
        o.seed = seed;
        return o;
    }
    static int& Counter() {
        static int n = 0;
        return n;
    }
};

} // namespace authored
