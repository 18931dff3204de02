// The soak: a child mashing the screen for a very long time. Random taps,
// drags, long holds, bursts of events in one frame, presses on the screen's
// edges and back-key presses, in every scene, for every patient,
// online and offline; between stretches of mashing the bot plays on, so the
// treatment gets deep into its phases with the child's noise around it. As
// it goes it checks what a player would call broken:
//   - no error line;
//   - the treatment's phases only advance in order;
//   - a tool or a tooth piece that is live and lies still lies on screen;
//   - no object's position is NaN or infinite;
//   - every scene reached answers a tap on its first live button.
// One million random events per optimised run, a hundred thousand under the
// sanitizers (ZB_SOAK_EVENTS overrides, ZB_SOAK_SEED changes the seed); each
// case prints its seed, counts and time, and a failure prints the command
// that replays it.
#include "app/autoplay.h"
#include "app/session.h"
#include "gameplay/drag_teeth.h"
#include "gameplay/panda_manager.h"
#include "gameplay/panda_tools.h"
#include "menus/setting_handler.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider.h"
#include "platform/render/button.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/snapshot.h"
#include "platform/services/random.h"
#include "platform/services/trace.h"
#include "platform/time/time.h"
#include "services/my_button.h"
#include "support/run_game.h"
#include "support/test_world.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using zb::InputEvent;
using zb::Vec2;
using zb::Vec3;
using Type = InputEvent::Type;

constexpr double kStep = 1.0 / 60.0;
constexpr int kCases = 8; // four patients, online and offline

long long EnvNumber(const char* name, long long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoll(v) : fallback;
}

// ------------------------------------------------------------ the child

// Random gestures as a queue of events stamped with the frame they belong
// to. Half of the presses aim at something live (a child goes for what it
// sees); the rest land anywhere, the screen's edges included.
class Monkey {
public:
    explicit Monkey(uint64_t seed) : rng_(seed) {}

    // The events of `frame`, planning new gestures when the queue runs dry.
    std::vector<InputEvent> EventsFor(int frame, zb::World& w) {
        if (queue_.empty() || planned_ < frame) Plan(frame, w);
        std::vector<InputEvent> out;
        while (!queue_.empty() && queue_.front().frame <= frame) {
            out.push_back(queue_.front().event);
            queue_.pop_front();
        }
        return out;
    }
    // Drops the rest of the gesture under way (the caller lifts the finger).
    void Forget() {
        queue_.clear();
        down_ = false;
        planned_ = 0;
    }

private:
    struct Timed {
        int frame;
        InputEvent event;
    };

    void Add(int frame, Type type, Vec2 p) {
        // A finger stays on the glass, edges included.
        p = {std::clamp(p.x, 0.0f, 1360.0f), std::clamp(p.y, 0.0f, 768.0f)};
        queue_.push_back({frame, {type, p.x, p.y}});
        planned_ = std::max(planned_, frame);
        if (type == Type::Down) down_ = true;
        if (type == Type::Up) down_ = false;
        if (type != Type::KeyDown && type != Type::KeyUp) last_ = p;
    }
    void Key(int frame, Type type) {
        queue_.push_back({frame, {type, 0, 0, zb::Key::Escape}});
        planned_ = std::max(planned_, frame);
    }

    Vec2 Anywhere() {
        return {static_cast<float>(rng_.Range(0, 1360)), static_cast<float>(rng_.Range(0, 768))};
    }
    // On an edge of the screen, or a pixel inside it. (Past it is no place a
    // finger can be; replay scripts refuse such points.)
    Vec2 Edge() {
        const float xs[] = {0, 1, 1359, 1360};
        const float ys[] = {0, 1, 767, 768};
        Vec2 p = Anywhere();
        if (rng_.Range(0, 2)) p.x = xs[rng_.Range(0, 4)];
        if (rng_.Range(0, 2) || (p.x > 1 && p.x < 1359)) p.y = ys[rng_.Range(0, 4)];
        return p;
    }
    // The middle of something live: a button, a tool, a tooth.
    Vec2 Target(zb::World& w) {
        std::vector<Vec2> spots;
        zb::Camera* cam = w.mainCamera();
        for (zb::Object* o : w.AllObjects()) {
            if (!o->activeInHierarchy()) continue;
            auto* c = o->GetComponent<zb::Collider2D>();
            auto* b = o->GetComponent<zb::Button>();
            if (!(c && c->live()) && !(b && b->isActiveAndEnabled())) continue;
            if (c && !cam) continue;
            auto r = zb::ScreenRect(w, *o);
            if (r.is_null()) continue;
            const Vec2 at{(r[0].get<float>() + r[2].get<float>()) / 2,
                          (r[1].get<float>() + r[3].get<float>()) / 2};
            // A finger stays on the glass.
            if (at.x >= 0 && at.x < 1360 && at.y >= 0 && at.y < 768) spots.push_back(at);
        }
        if (spots.empty()) return Anywhere();
        Vec2 p = spots[static_cast<size_t>(rng_.Range(0, static_cast<int>(spots.size())))];
        return {p.x + rng_.Range(-12.f, 12.f), p.y + rng_.Range(-12.f, 12.f)};
    }
    Vec2 Start(zb::World& w) { return rng_.Range(0, 2) ? Target(w) : Anywhere(); }

    void Plan(int frame, zb::World& w) {
        int f = frame;
        const int roll = rng_.Range(0, 100);
        if (roll < 28) { // tap
            Vec2 p = Start(w);
            Add(f, Type::Down, p);
            Add(f + rng_.Range(0, 6), Type::Up, p);
        } else if (roll < 52) { // drag, now and then faster than a frame a step
            Vec2 p = Start(w), q = rng_.Range(0, 2) ? Target(w) : Anywhere();
            Add(f, Type::Down, p);
            const int steps = rng_.Range(3, 60);
            for (int i = 1; i <= steps; ++i) {
                float t = static_cast<float>(i) / static_cast<float>(steps);
                if (rng_.Range(0, 4)) ++f;
                Add(f, Type::Move, {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            }
            Add(f + rng_.Range(0, 20), Type::Up, q);
        } else if (roll < 60) { // a long hold, trembling a little
            Vec2 p = Start(w);
            Add(f, Type::Down, p);
            const int frames = rng_.Range(60, 400);
            for (int i = 0; i < frames; i += rng_.Range(5, 40))
                Add(f + i, Type::Move, {p.x + rng_.Range(-4.f, 4.f), p.y + rng_.Range(-4.f, 4.f)});
            Add(f + frames, Type::Up, p);
        } else if (roll < 72) { // a burst: many events in one frame
            const int n = rng_.Range(2, 12);
            for (int i = 0; i < n; ++i) {
                const Type types[] = {Type::Down, Type::Move, Type::Up};
                Add(f, types[rng_.Range(0, 3)], Start(w));
            }
            if (down_) Add(f + 1, Type::Up, last_);
        } else if (roll < 82) { // at the edges
            Vec2 p = Edge(), q = rng_.Range(0, 2) ? Edge() : Anywhere();
            Add(f, Type::Down, p);
            if (rng_.Range(0, 2)) {
                f += rng_.Range(1, 20);
                Add(f, Type::Move, q);
                p = q;
            }
            Add(f + rng_.Range(0, 10), Type::Up, p);
        } else if (roll < 85) { // the back key
            Key(f, Type::KeyDown);
            Key(f + rng_.Range(0, 30), Type::KeyUp);
        } else { // looking
            planned_ = f + rng_.Range(1, 120);
        }
        // The finger wanders on after each gesture.
        Add(planned_ + 1 + rng_.Range(0, 8), Type::Move, rng_.Range(0, 3) ? last_ : Anywhere());
    }

    zb::Random rng_;
    std::deque<Timed> queue_;
    int planned_ = 0; // the last frame with an event planned
    bool down_ = false;
    Vec2 last_{680, 384};
};

// ------------------------------------------------------- the invariants

// The treatment's phases, by the rows of its table: whether each is done and
// how much of its list is left. A phase may only move on once every phase
// before it is done, and no work done comes undone.
struct Stages {
    std::vector<bool> done;
    std::vector<int> left; // -1: a phase without a list

    static Stages Of(const PandaManager& pm) {
        Stages s;
        for (const PandaTool& row : pm.tools) {
            s.done.push_back(row.Done(pm));
            s.left.push_back(row.targets ? static_cast<int>(row.targets(pm).size()) : -1);
        }
        return s;
    }
    // The first phase not done.
    size_t Reached() const {
        size_t i = 0;
        while (i < done.size() && done[i])
            ++i;
        return i;
    }
};

class Watch {
public:
    // Every frame; returns what broke, if anything.
    std::string Check(app::Session& s, int frame) {
        zb::World& w = s.world();

        if (std::string e = Phases(w); !e.empty()) return e;
        if (frame % 10 == 0) {
            if (std::string e = Positions(w); !e.empty()) return e;
            if (std::string e = Tools(w, frame); !e.empty()) return e;
        }
        return "";
    }
    void NewSession() {
        panda_ = {};
        rest_.clear();
    }
    size_t deepest = 0; // the furthest treatment phase seen done
    size_t phases = 0;

private:
    std::string Phases(zb::World& w) {
        auto* pm = w.Resolve<PandaManager>(panda_);
        if (!pm) {
            if (w.scenes().activeSceneIndex() != 3) return "";
            pm = w.FindComponent<PandaManager>();
            if (!pm) return "";
            panda_ = pm->id();
            stages_ = Stages::Of(*pm);
            return "";
        }
        const Stages now = Stages::Of(*pm);
        for (size_t i = 0; i < now.done.size() && i < stages_.done.size(); ++i) {
            const PandaTool& row = pm->tools[i];
            // A phase played with a tool stays done; a pause between phases
            // (an open puzzle board) may come back.
            if (now.left[i] > stages_.left[i] || (row.tool && stages_.done[i] && !now.done[i]))
                return std::string("the ") + row.phase + " phase went back (" +
                       std::to_string(stages_.left[i]) + " left, then " +
                       std::to_string(now.left[i]) + ")";
            const bool progressed =
                now.left[i] < stages_.left[i] || (!stages_.done[i] && now.done[i]);
            if (progressed && now.Reached() < i)
                return std::string("the ") + row.phase + " phase moved on while the " +
                       pm->tools[now.Reached()].phase + " phase was not done";
        }
        stages_ = now;
        deepest = std::max(deepest, now.Reached());
        phases = now.done.size();
        return "";
    }

    static std::string Positions(zb::World& w) {
        for (zb::Object* o : w.AllObjects()) {
            Vec3 p = o->position(), sc = o->localScale();
            for (float v : {p.x, p.y, p.z, sc.x, sc.y, sc.z})
                if (!std::isfinite(v)) return "object " + o->Path() + " is at a non-finite place";
        }
        return "";
    }

    // A tool or tooth piece the child let go of must come to rest where a
    // finger can reach it again, as long as its phase still wants it (its
    // collider is live). Tools waiting for their phase, or sent away after
    // it, lie off screen by design and are not looked at.
    std::string Tools(zb::World& w, int frame) {
        auto* pm = w.Resolve<PandaManager>(panda_);
        zb::Camera* cam = w.mainCamera();
        if (!pm || !cam) return "";
        std::vector<std::pair<zb::Object*, bool>> movable; // and whether it is held
        for (const PandaTool& row : pm->tools)
            if (zb::Object* tool = row.tool(*pm))
                movable.push_back({tool, tool == pm->dragObject()});
        for (Drag_Teeth* d : w.FindComponents<Drag_Teeth>())
            movable.push_back({&d->object(), !d->stop});
        const zb::Rect view = cam->Viewport();
        for (const auto& [o, held] : movable) {
            auto* c = o->GetComponent<zb::Collider2D>();
            Rest& r = rest_[static_cast<uint64_t>(o->id().generation) << 32 | o->id().index];
            const Vec3 p = o->position();
            if (held) r.released = true;
            if (held || !c || !c->live() || p.x != r.at.x || p.y != r.at.y) {
                if (!c || !c->live()) r.released = false;
                r.at = p;
                r.since = frame;
                continue;
            }
            if (!r.released || frame - r.since < 60) continue;
            const Vec2 s = cam->WorldToScreenPoint(p);
            if (view.Contains(s.x, s.y)) {
                r.released = false;
                continue;
            }
            return "the live " + o->Path() + ", let go of, has lain off screen since frame " +
                   std::to_string(r.since) + ", at (" + std::to_string(s.x) + ", " +
                   std::to_string(s.y) + ") px, reached by " + zb::ScreenRect(w, *o).dump();
        }
        return "";
    }

    struct Rest {
        Vec3 at{};
        int since = 0;
        bool released = false; // held since it last lay still on screen
    };
    zb::ComponentId panda_{};
    Stages stages_;
    std::map<uint64_t, Rest> rest_; // by object handle: slots are reused across loads
};

// The interface buttons and sprite buttons a tap can reach, topmost first:
// pop-ups over screens, interface over the world.
std::vector<std::pair<zb::Object*, Vec2>> LiveButtons(zb::World& w) {
    struct Found {
        int layer;
        int order;
        zb::Object* object;
        Vec2 at;
    };
    std::vector<Found> found;
    const std::vector<zb::Object*> all = w.AllObjects();
    zb::Camera* cam = w.mainCamera();
    const zb::Rect view = cam ? cam->Viewport() : zb::Rect{0, 0, 1360, 768};
    for (size_t i = 0; i < all.size(); ++i) {
        zb::Object* o = all[i];
        if (!o->activeInHierarchy()) continue;
        int layer = 0;
        if (auto* b = o->GetComponent<zb::Button>();
            b && b->isActiveAndEnabled() && b->interactable) {
            zb::Canvas* canvas = zb::Canvas::Of(*o);
            layer = canvas ? 1000 + canvas->sortingOrder : 1000;
        } else if (auto* m = o->GetComponent<MyButton>(); m && m->isActiveAndEnabled()) {
            auto* c = o->GetComponent<zb::Collider2D>();
            if (!c || !c->live()) continue;
        } else {
            continue;
        }
        auto r = zb::ScreenRect(w, *o);
        if (r.is_null()) continue;
        Vec2 at{(r[0].get<float>() + r[2].get<float>()) / 2,
                (r[1].get<float>() + r[3].get<float>()) / 2};
        if (!view.Contains(at.x, at.y)) continue;
        found.push_back({layer, static_cast<int>(i), o, at});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.layer != b.layer ? a.layer > b.layer : a.order > b.order;
    });
    std::vector<std::pair<zb::Object*, Vec2>> out;
    for (const Found& f : found)
        out.push_back({f.object, f.at});
    return out;
}

// What a tap can change that the trace does not show: objects shown or
// hidden, components switched on or off, the game paused or the input lock
// set. (A muted game makes no sound lines.)
std::string TapVisibleState(zb::World& w) {
    std::string state;
    for (zb::Object* o : w.AllObjects()) {
        state += o->activeSelf() ? '1' : '0';
        for (const auto& c : o->components())
            state += c->enabled() ? 'e' : 'd';
    }
    return state + std::to_string(w.time().timeScale()) + (GameState::Of(w).isDrag() ? "L" : "l");
}

// What the trace gained since `from` bytes: effect lines, and error lines.
struct TraceNews {
    int effects = 0;
    std::vector<std::string> errors;
};

TraceNews ReadTrace(const std::string& path, std::streamoff& from) {
    TraceNews news;
    std::ifstream in(path, std::ios::binary);
    in.seekg(from);
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break; // a line still being written
        from = in.tellg();
        if (line.find("\"kind\":\"object\"") != std::string::npos) continue;
        ++news.effects;
        if (line.find("\"level\":\"error\"") != std::string::npos) news.errors.push_back(line);
    }
    return news;
}

// ----------------------------------------------------------------- runs

struct CaseParams {
    int animal;
    bool online;
};

std::string CaseName(const CaseParams& c) {
    return "patient" + std::to_string(c.animal) + (c.online ? "Online" : "Offline");
}

// One start of the game: its files, and the command that plays it again.
struct GameRun {
    std::string dir;
    app::Options options;
    std::unique_ptr<app::Session> session;
    std::streamoff traced = 0;
    std::string again;
};

class Soak : public ::testing::TestWithParam<CaseParams> {};

TEST_P(Soak, AMillionRandomEventsBreakNothing) {
    const CaseParams param = GetParam();
    const long long total = EnvNumber("ZB_SOAK_EVENTS", ZB_SOAK_EVENTS);
    const long long baseSeed = EnvNumber("ZB_SOAK_SEED", 20240611);
    const long long budget = std::max(1LL, total / kCases);
    const uint64_t seed = static_cast<uint64_t>(baseSeed) * 31 +
                          static_cast<uint64_t>(param.animal * 2 + param.online);
    const std::string rerun = "ZB_SOAK_SEED=" + std::to_string(baseSeed) +
                              " ZB_SOAK_EVENTS=" + std::to_string(total) +
                              " zb_tests --gtest_filter='*Soak*" + CaseName(param) + "'";
    zbtest::TempDir dir("soak_" + CaseName(param));

    // Legs: fresh starts at each scene in turn, the treatment most often; the
    // child and the bot take turns inside each.
    const int kLegScenes[] = {3, 0, 3, 2, 3, 1};
    const long long kLegEvents = 6000;
    zb::Random plan(seed);
    long long events = 0, botEvents = 0, frames = 0;
    int legs = 0, starts = 0, probes = 0;
    std::set<int> scenesReached;
    Watch watch;
    bool broken = false;
    const auto began = std::chrono::steady_clock::now();

    GameRun run;
    int leg = 0, scene = 0;
    auto fail = [&](const std::string& what) {
        ADD_FAILURE() << CaseName(param) << ", leg " << leg << " (from scene " << scene
                      << "), game frame " << (run.session ? run.session->frame() : -1) << ": "
                      << what << "\n  the whole case again: " << rerun
                      << "\n  this start alone: " << run.again;
        dir.keep = true;
        broken = true;
    };
    // Error lines are read from the trace before a run's files go.
    auto endRun = [&] {
        if (!run.session) return;
        run.session->Finish();
        run.session.reset();
        std::streamoff all = 0;
        for (const std::string& line : ReadTrace(run.options.traceFile, all).errors)
            fail("an error line: " + line);
    };
    auto startRun = [&](uint64_t runSeed) {
        endRun();
        const int n = starts++;
        run.dir = dir / ("run" + std::to_string(n));
        fs::create_directories(run.dir + "/data");
        // Every other start finds the preferences of an earlier one.
        if (n % 2)
            std::ofstream(run.dir + "/data/prefs.json") << R"({"AdsPopUp": 1, "ConsentSet": 1})";
        fs::copy(run.dir + "/data", run.dir + "/data_at_start", fs::copy_options::recursive);
        app::Options& o = run.options;
        o.content = zbtest::BuildTreeContent();
        o.headless = true;
        o.startScene = scene;
        o.animal = param.animal;
        o.seed = runSeed;
        o.offline = !param.online;
        o.dataDir = run.dir + "/data";
        o.traceFile = run.dir + "/trace.jsonl";
        o.recordFile = run.dir + "/record.jsonl";
        run.again = std::string(ZB_GAME_BINARY) + " --headless --scene " + std::to_string(scene) +
                    " --animal " + std::to_string(param.animal) + " --seed " +
                    std::to_string(runSeed) + (param.online ? "" : " --offline") + " --data-dir " +
                    run.dir + "/data_at_start --replay " + o.recordFile;
        std::string error;
        run.session = app::Session::Create(o, {}, error);
        run.traced = 0;
        watch.NewSession();
        if (!run.session) fail("the game did not start: " + error);
    };
    // One frame; false when the run ended (a quit) or something broke.
    auto step = [&]() -> bool {
        app::Session& s = *run.session;
        scenesReached.insert(s.world().scenes().activeSceneIndex());
        if (!s.Frame(kStep)) {
            if (s.exitCode() != 0) fail("the game stopped: " + s.fatalError());
            return false;
        }
        ++frames;
        if (std::string e = watch.Check(s, s.frame()); !e.empty()) fail(e);
        return !broken;
    };

    auto liftFinger = [&] {
        const zb::Vec2 at = run.session->world().input().pointer();
        if (run.session->pointerPressed()) run.session->Feed({Type::Up, at.x, at.y});
    };

    while (events < budget && !broken) {
        leg = legs++;
        scene = kLegScenes[leg % 6];
        const uint64_t legSeed = seed * 1000 + static_cast<uint64_t>(leg);
        startRun(legSeed);
        Monkey monkey(legSeed ^ 0x5eed);
        std::unique_ptr<app::Driver> bot;
        int botFrames = 0;
        long long turnEnd = events + plan.Range(200, 1500);
        const long long legEnd = std::min(budget, events + kLegEvents);
        for (int frame = 0; events < legEnd && !broken; ++frame) {
            if (bot) {
                const long long before = run.session->eventsFed();
                bot->BeforeFrame(*run.session);
                botEvents += run.session->eventsFed() - before;
                if (--botFrames <= 0) {
                    // The bot may stop mid-gesture; the child's turn starts
                    // with the finger up.
                    bot.reset();
                    liftFinger();
                    turnEnd = events + plan.Range(200, 1500);
                }
            } else {
                std::vector<InputEvent> now = monkey.EventsFor(frame, run.session->world());
                for (const InputEvent& e : now)
                    run.session->Feed(e);
                events += static_cast<long long>(now.size());
                if (events >= turnEnd) {
                    monkey.Forget();
                    liftFinger();
                    bot = app::MakeAutoplay(run.options);
                    botFrames = plan.Range(300, 2400);
                }
            }
            if (!step() && !broken) {
                // The exit pop-up's Yes ended the game: the child starts it again.
                startRun(legSeed + 7919u * static_cast<uint64_t>(starts));
                bot.reset();
                monkey.Forget();
            }
        }
        if (broken) break;

        // The scene the leg ended in answers a tap on its first live button.
        monkey.Forget();
        liftFinger();
        bool alive = true;
        for (int i = 0; i < 30 && alive; ++i)
            alive = step();
        const auto buttons = alive ? LiveButtons(run.session->world())
                                   : decltype(LiveButtons(run.session->world())){};
        if (!buttons.empty()) {
            ++probes;
            app::Session& s = *run.session;
            s.world().trace().Flush();
            ReadTrace(run.options.traceFile, run.traced);
            const auto [button, at] = buttons.front();
            const std::string name = button->Path();
            const int sceneBefore = s.world().scenes().activeSceneIndex();
            const std::string stateBefore = TapVisibleState(s.world());
            s.Feed({Type::Down, at.x, at.y});
            alive = step();
            s.Feed({Type::Up, at.x, at.y});
            for (int i = 0; i < 60 && alive; ++i)
                alive = step();
            if (alive) {
                s.world().trace().Flush();
                const TraceNews news = ReadTrace(run.options.traceFile, run.traced);
                if (news.effects == 0 && s.world().scenes().activeSceneIndex() == sceneBefore &&
                    TapVisibleState(s.world()) == stateBefore)
                    fail("a tap on " + name + " at (" + std::to_string(at.x) + ", " +
                         std::to_string(at.y) + ") px did nothing");
            }
        }
        endRun();
        if (!dir.keep) fs::remove_all(run.dir);
    }
    endRun();

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    char summary[512];
    std::snprintf(summary, sizeof summary,
                  "[soak] %s: seed %llu, %lld random events (+%lld by the bot) over %lld frames, "
                  "%d starts in %d legs, %zu scenes reached, treatment phases done: %zu of %zu, "
                  "%d button probes, %.1f s\n",
                  CaseName(param).c_str(), static_cast<unsigned long long>(seed), events, botEvents,
                  frames, starts, legs, scenesReached.size(), watch.deepest, watch.phases, probes,
                  seconds);
    std::fputs(summary, stdout);
    std::fflush(stdout);
    // ctest shows a passing test's output to no one; scripts/test prints this.
    std::ofstream(std::string(ZB_BUILD_DIR) + "/soak.log", std::ios::app) << summary;
    if (!broken) {
        EXPECT_EQ(scenesReached.size(), 4u) << "every scene is reached";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPatient, Soak,
                         ::testing::Values(CaseParams{0, true}, CaseParams{1, true},
                                           CaseParams{2, true}, CaseParams{3, true},
                                           CaseParams{0, false}, CaseParams{1, false},
                                           CaseParams{2, false}, CaseParams{3, false}),
                         [](const ::testing::TestParamInfo<CaseParams>& i) {
                             return CaseName(i.param);
                         });

} // namespace
