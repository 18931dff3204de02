// Whole treatments on the real scene played by following the idle hint (what
// it shows is the next action of the phase's row), for every patient: tools
// that cannot be lost (a press on every tool at the first frame it is on
// screen while it slides in and at the first frame of its exit, and on both
// tray teeth while the tray slides in), and cracks seen only through their
// markers.
#include "gameplay/authored_treatment.h"
#include "gameplay/drag_teeth.h"
#include "gameplay/idle_hint.h"
#include "gameplay/treatment_layout.h"
#include "platform/render/camera.h"
#include "platform/render/draw_list.h"
#include "platform/scene/snapshot.h"
#include "platform/services/random.h"
#include "platform/services/trace.h"

#include <functional>

#include <algorithm>
#include <map>

namespace authored {
namespace {

using zb::Vec2;

struct ToolWatch {
    Vec3 last{};
    bool arrivalPressed = false, exitPressed = false;
    bool pickedArriving = false;
};

class HintPlayer {
public:
    explicit HintPlayer(Scene& s) : s(s), m(*s.m), hint(*s.w().FindComponent<IdleHint>()) {
        for (const PandaTool& row : m.tools)
            if (Object* tool = row.tool(m)) watch[tool].last = tool->position();
    }

    // Plays until the treatment is finished; false if it got stuck.
    bool PlayToTheEnd() {
        // A whole treatment takes a child who follows the hint about 100 s.
        while (s.t.w().frame() < 60 * 240) {
            RunProbes();
            if (m.phase() == std::string("finished") && m.nextBtn->activeInHierarchy()) return true;
            std::optional<IdleHint::Action> a = hint.NextAction();
            if (!a) {
                Frame();
                continue;
            }
            const std::string phase = m.phase();
            bool justWaited = false;
            if (waitAtPhaseStart > 0 && phase != lastWaited_) {
                lastWaited_ = phase;
                // Touching nothing at all meanwhile.
                held_ = true;
                Frame(static_cast<int>(waitAtPhaseStart * 60 + 0.5));
                held_ = false;
                if (waited) waited(phase);
                justWaited = true;
                a = hint.NextAction();
                if (!a) continue;
            }
            afterPress_ =
                justWaited && pressed ? [this, phase] { pressed(phase); } : std::function<void()>();
            if (a->tap) {
                s.t.Down(a->from);
                Frame();
                if (afterPress_) afterPress_();
                s.t.Up(a->from);
                Frame(12);
            } else {
                Drag(*a);
            }
        }
        return false;
    }

    Scene& s;
    PandaManager& m;
    IdleHint& hint;
    std::map<Object*, ToolWatch> watch;
    std::vector<std::string> failures;
    int trayTeethChecked = 0;
    // Runs after every frame.
    std::function<void()> everyFrame;
    // Seconds the child waits, touching nothing, once a phase first waits
    // for them; `waited` runs at the end of the wait and `pressed` after the
    // first press that follows it.
    double waitAtPhaseStart = 0;
    // Whether tools and tray teeth are pressed as they come and go.
    bool probes = true;
    std::function<void(const std::string&phase)> waited, pressed;

private:
    const PandaTool* CurrentRow() {
        for (const PandaTool& r : m.tools)
            if (!r.Done(m)) return &r;
        return nullptr;
    }

    void Drag(const IdleHint::Action& a) {
        const PandaTool* row = CurrentRow();
        Object* tool = row && row->tool && m.InReach(*row) ? row->tool(m) : nullptr;
        const size_t left = row ? row->targets(m).size() : 0;
        s.t.Down(a.from);
        held_ = true;
        Frame();
        if (afterPress_) afterPress_();
        if (tool && m.dragObject() != tool)
            failures.push_back("a press on " + tool->name() + " picked " +
                               (m.dragObject() ? m.dragObject()->name() : "nothing"));
        for (int i = 1; i <= 20; ++i) {
            const float k = static_cast<float>(i) / 20;
            s.t.Move({a.from.x + (a.to.x - a.from.x) * k, a.from.y + (a.to.y - a.from.y) * k});
            Frame();
        }
        // Held until the tool is taken or its target done, or a piece seats.
        for (int i = 0; i < 900; ++i) {
            if (tool && (m.dragObject() != tool || row->targets(m).size() < left)) break;
            if (!tool && !hint.NextAction()) break;
            if (!tool && i > 30) break;
            Frame();
        }
        s.t.Up(a.to);
        held_ = false;
        Frame(10);
    }

    // One frame, noticing tools that start to come in or to leave.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            s.t.Step();
            if (everyFrame) everyFrame();
            Notice();
        }
    }

    Vec2 Screen(const Vec3& p) { return s.w().mainCamera()->WorldToScreenPoint(p); }
    zb::Rect View() { return s.w().mainCamera()->Viewport(); }
    bool PartOnScreen(const zb::Bounds& b) {
        const zb::Rect v = View();
        const Vec2 lo = Screen(b.min), hi = Screen(b.max);
        return hi.x >= v.x && lo.x <= v.x + v.w && lo.y >= v.y && hi.y <= v.y + v.h;
    }
    bool WhollyOnScreen(const zb::Bounds& b) {
        const zb::Rect v = View();
        return v.Contains(Screen(b.min).x, Screen(b.min).y) &&
               v.Contains(Screen(b.max).x, Screen(b.max).y);
    }
    // The centre of the part of `b` that is on screen.
    Vec2 VisibleCentre(const zb::Bounds& b) {
        const zb::Rect v = View();
        Vec2 lo = Screen(b.min), hi = Screen(b.max);
        const float x0 = std::max(std::min(lo.x, hi.x), v.x + 2);
        const float x1 = std::min(std::max(lo.x, hi.x), v.x + v.w - 2);
        const float y0 = std::max(std::min(lo.y, hi.y), v.y + 2);
        const float y1 = std::min(std::max(lo.y, hi.y), v.y + v.h - 2);
        return {(x0 + x1) / 2, (y0 + y1) / 2};
    }

    void Notice() {
        for (auto& [tool, w] : watch) {
            const PandaTool* row = m.RowOf(tool);
            const Vec3 now = tool->position(), before = w.last;
            w.last = now;
            // Coming in or going out: a quick step towards home or away.
            const auto closer = [&](const Vec3& goal) {
                return (before - goal).Length() - (now - goal).Length() > 0.1f;
            };
            if (!row || !PartOnScreen(Collider(tool)->bounds())) continue;
            if (!w.arrivalPressed && !row->Done(m) && closer(m.HomeOf(*tool))) {
                w.arrivalPressed = true;
                pending_.push_back({tool, false});
            }
            if (!w.exitPressed && row->Done(m) && closer(row->away)) {
                w.exitPressed = true;
                pending_.push_back({tool, true});
            }
        }
        if (!trayPressed_ && m.trayColl && !m.trayColl->children().empty()) {
            Object* first = m.trayColl->GetChild(0);
            if (ColliderOn(first) && PartOnScreen(Collider(first)->bounds())) {
                trayPressed_ = true;
                trayPending_ = true;
            }
        }
        if (!held_) RunProbes();
    }

    // Presses on the tool as it comes or goes, holds longer than its move and
    // lets go.
    void Probe(Object* tool, bool exit) {
        ToolWatch& w = watch[tool];
        const Vec2 at = VisibleCentre(Collider(tool)->bounds());
        s.t.Down(at);
        held_ = true;
        Frame();
        const bool picked = m.dragObject() == tool;
        if (exit && picked) failures.push_back(tool->name() + " picked up as it leaves");
        if (!exit) w.pickedArriving = picked;
        // Held until its move is over (other tools may start theirs).
        Vec3 last = tool->position();
        for (int still = 0, i = 0; still < 3 && i < 150; ++i) {
            Frame();
            still = (tool->position() - last).Length() < 1e-5f ? still + 1 : 0;
            last = tool->position();
        }
        s.t.Up(at);
        Frame();
        held_ = false;
        if (!exit && picked && !Near(tool->position(), m.HomeOf(*tool)))
            failures.push_back(tool->name() + " grabbed as it came in is not home");
        if (exit && m.dragObject() == tool) failures.push_back(tool->name() + " held as it left");
    }

    // Both tray teeth pressed while the tray slides in and let go short of
    // their gaps: each glides back to its place on the tray, wholly on screen.
    void ProbeTray() {
        for (Object* tooth : std::vector<Object*>(m.trayColl->children())) {
            const Vec2 at = VisibleCentre(Collider(tooth)->bounds());
            s.t.Down(at);
            Frame();
            s.t.Move({at.x + 60, at.y + 90});
            Frame(3);
            s.t.Up({at.x + 60, at.y + 90});
            Frame();
        }
        Frame(72);
        for (Object* tooth : m.trayColl->children()) {
            auto* drag = tooth->GetComponent<Drag_Teeth>();
            if (!Near(tooth->localPosition(), drag->Location))
                failures.push_back(tooth->name() + " is not back in its tray slot");
            if (!WhollyOnScreen(Collider(tooth)->bounds()))
                failures.push_back(tooth->name() + " is not wholly on screen");
            ++trayTeethChecked;
        }
    }

    void RunProbes() {
        if (!probes) pending_.clear(), trayPending_ = false;
        while (!pending_.empty()) {
            auto [tool, exit] = pending_.front();
            pending_.erase(pending_.begin());
            Probe(tool, exit);
        }
        if (trayPending_) {
            trayPending_ = false;
            ProbeTray();
        }
    }

    std::string lastWaited_;
    std::function<void()> afterPress_;
    std::vector<std::pair<Object*, bool>> pending_;
    bool held_ = false, trayPressed_ = false, trayPending_ = false;
};

struct PlayedByTheHint : ::testing::TestWithParam<int> {};

TEST_P(PlayedByTheHint, NoToolIsLostWhenGrabbedAsItComesOrGoes) {
    Scene s(GetParam(), 3);
    HintPlayer p(s);
    ASSERT_TRUE(p.PlayToTheEnd()) << "stuck in " << s.m->phase() << " pimples "
                                  << s.m->pimples.size() << " inj " << s.m->injection->position().x
                                  << "," << s.m->injection->position().y << ","
                                  << s.m->injection->position().z << " coll "
                                  << ColliderOn(s.m->injection) << " plunger "
                                  << ColliderOn(s.m->injection->GetChild(1)) << " held "
                                  << (s.m->dragObject() ? s.m->dragObject()->name() : "-")
                                  << " act " << p.hint.NextAction().has_value();
    for (const std::string& f : p.failures)
        ADD_FAILURE() << f;
    EXPECT_EQ(p.trayTeethChecked, 2);
    EXPECT_EQ(s.m->dragObject(), nullptr);
    for (auto& [tool, w] : p.watch) {
        SCOPED_TRACE(tool->name());
        EXPECT_TRUE(w.arrivalPressed);
        EXPECT_TRUE(w.exitPressed);
        // Gone to where it leaves to, and out of play.
        EXPECT_TRUE(Near(tool->position(), s.m->RowOf(tool)->away));
        EXPECT_FALSE(ColliderOn(tool));
    }
    // Every tool but the brush (closed until it has paste) is live as it
    // comes in, and the press took it.
    for (Object* tool : {s.m->paste, s.m->plier, s.m->pin, s.m->scanner, s.m->injection})
        EXPECT_TRUE(p.watch[tool].pickedArriving) << tool->name();
}

// The objects of `root`'s subtree that show a sprite now.
std::vector<std::string> Drawn(Object* root) {
    std::vector<std::string> out;
    std::vector<Object*> todo{root};
    while (!todo.empty()) {
        Object* o = todo.back();
        todo.pop_back();
        auto* sprite = o->GetComponent<zb::SpriteRenderer>();
        if (o->activeInHierarchy() && sprite && sprite->enabled() && sprite->color.a > 0)
            out.push_back(o->Path());
        for (Object* c : o->children())
            todo.push_back(c);
    }
    return out;
}

TEST_P(PlayedByTheHint, ACrackIsSeenOnlyThroughItsMarkerAndAMendedToothIsWhole) {
    Scene s(GetParam(), 5);
    HintPlayer p(s);
    const std::vector<Object*> cracks = s.m->cracks;
    ASSERT_EQ(cracks.size(), 2u);
    enum Stage { Hidden, Found, Mended };
    std::map<Object*, Stage> stage;
    zb::DrawList frame;
    int markersDrawnAtOnce = 0;
    p.everyFrame = [&] {
        for (Object* crack : cracks) {
            Stage& st = stage[crack];
            if (st == Hidden && crack->GetChild(0)->activeSelf()) st = Found;
            if (st == Found && !crack->GetChild(0)->activeSelf()) st = Mended;
            const std::vector<std::string> drawn = Drawn(crack);
            if (st == Found) {
                EXPECT_EQ(drawn, std::vector<std::string>{crack->GetChild(0)->Path()});
            } else {
                EXPECT_TRUE(drawn.empty()) << crack->name() << (st == Hidden ? " before" : " after")
                                           << " it was found: " << drawn.front();
            }
        }
        // What the frame shows: the crack lines only while a crack is marked.
        zb::BuildDrawList(s.w(), frame);
        int markers = 0;
        for (const zb::DrawItem& item : frame.items)
            markers += item.name == "crack_marker.svg";
        markersDrawnAtOnce = std::max(markersDrawnAtOnce, markers);
        int found = 0;
        for (Object* crack : cracks)
            found += stage[crack] == Found && crack->activeInHierarchy();
        EXPECT_EQ(markers, found);
    };
    ASSERT_TRUE(p.PlayToTheEnd()) << "stuck in " << s.m->phase();
    for (Object* crack : cracks)
        EXPECT_EQ(stage[crack], Mended) << crack->name();
    EXPECT_EQ(markersDrawnAtOnce, 1);
}

// Every line of a trace but the object snapshots.
std::vector<std::string> EffectLines(Scene& s) {
    s.w().trace().Flush();
    std::vector<std::string> out;
    for (const auto& line : zbtest::ReadJsonLines(s.dir / "trace.jsonl"))
        if (line["kind"] != "object") out.push_back(line.dump());
    return out;
}

// The hand's state in the last object snapshot of the trace.
std::optional<bool> HandShown(Scene& s) {
    s.w().trace().Flush();
    std::optional<bool> shown;
    for (const auto& line : zbtest::ReadJsonLines(s.dir / "trace.jsonl"))
        if (line["kind"] == "object" && line["name"] == "idleHand")
            shown = line["active"].get<bool>();
    return shown;
}

TEST_P(PlayedByTheHint, TheHandShowsAfterAWaitInEveryPhaseAndChangesNothingElse) {
    // The same treatment twice, waiting 5 s whenever a phase first waits for
    // the child: once with the hand, once with the hint's hand taken away.
    // (One after the other: the sound manager is one per process.)
    std::vector<std::string> phases, notShown, notHidden;
    struct Run {
        std::vector<std::string> effects;
        int draw = 0, frames = 0;
    };
    auto play = [&](bool withHand) {
        Scene s(GetParam(), 11);
        if (!withHand) s.w().FindComponent<IdleHint>()->hand = nullptr;
        HintPlayer p(s);
        p.waitAtPhaseStart = 5;
        p.probes = false;
        p.waited = [&, withHand](const std::string& phase) {
            zb::TraceSnapshot(s.w());
            if (!withHand) return;
            phases.push_back(phase);
            if (HandShown(s) != true) notShown.push_back(phase);
        };
        p.pressed = [&, withHand](const std::string& phase) {
            zb::TraceSnapshot(s.w());
            if (withHand && HandShown(s) != false) notHidden.push_back(phase);
        };
        EXPECT_TRUE(p.PlayToTheEnd()) << "stuck in " << s.m->phase();
        return Run{EffectLines(s), s.w().random().Range(0, 1 << 30), s.w().frame()};
    };
    const Run shown = play(true), bare = play(false);

    EXPECT_EQ(phases,
              (std::vector<std::string>{"toothpaste and brushing", "pliers", "new teeth",
                                        "pin and green dirt", "scanner", "tooth puzzle", "scanner",
                                        "tooth puzzle", "germs in the mouth", "injection"}));
    EXPECT_EQ(notShown, std::vector<std::string>{}) << "the hand did not show after 5 s";
    EXPECT_EQ(notHidden, std::vector<std::string>{}) << "the hand stayed after a press";
    // Not a sound, a report, a log line or a scene change more or less, and
    // the same random draws.
    EXPECT_EQ(shown.effects.size(), bare.effects.size());
    for (size_t i = 0; i < std::min(shown.effects.size(), bare.effects.size()); ++i)
        ASSERT_EQ(shown.effects[i], bare.effects[i]) << "line " << i;
    EXPECT_EQ(shown.draw, bare.draw);
    EXPECT_EQ(shown.frames, bare.frames);
}

INSTANTIATE_TEST_SUITE_P(Patients, PlayedByTheHint, ::testing::Values(0, 1, 2, 3));

} // namespace
} // namespace authored
