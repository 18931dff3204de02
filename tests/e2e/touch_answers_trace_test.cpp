// Touches that nothing takes change nothing of the game: the bot's treatment
// is recorded, then played again from the recording twice, once as it was
// and once with taps on the patient, the window's cloud, the tooth picture,
// the plant and the brush that has no paste yet, made while the finger is
// free. Each tap is answered with its own sound (and counted in the state's
// `touchAnswers`), and every other line of the trace but the object
// snapshots (analytics, phases, random draws, every other sound, at the
// same frames) is the same in both plays.
#include "app/headless.h"
#include "app/session.h"
#include "gameplay/panda_manager.h"
#include "gameplay/touch_reaction.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "support/run_game.h"
#include "support/test_world.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using zb::Object;

const char* const kAnswerSounds[] = {"Giggle", "Room Boing", "Not Yet"};
constexpr int kApart = 45; // frames between taps: each answer's sound has ended

struct Tap {
    int frame;
    std::string what;
    zb::Vec2 at;
};

// Watches the bot's play for frames where the brush waits without paste and
// the finger is free, and where each thing to tap is on the screen then.
class Watcher : public app::Driver {
public:
    explicit Watcher(std::map<int, std::map<std::string, zb::Vec2>>& free) : free_(free) {}
    void BeforeFrame(app::Session& s) override {
        zb::World& w = s.world();
        auto* m = w.FindComponent<PandaManager>();
        if (!m || !m->brush || s.pointerPressed() || m->dragObject() || w.modal().locked()) return;
        auto* r = m->brush->GetComponent<TouchReaction>();
        if (!r || r->awake() || !zbtest::Near(m->brush->position(), m->HomeOf(*m->brush))) return;
        zb::Camera* cam = w.mainCamera();
        auto& at = free_[s.frame()];
        at["Brush"] = cam->WorldToScreenPoint(m->brush->position() + zb::Vec3{0.5f, 0, 0});
        for (const char* name : {"window cloud", "tooth picture", "plant"})
            if (Object* o = w.Find(name)) at[name] = cam->WorldToScreenPoint(o->position());
        for (Object* part : m->Animals[0]->GetChild(0)->children())
            if (part->name() == "ears") at["ears"] = cam->WorldToScreenPoint(part->position());
    }

private:
    std::map<int, std::map<std::string, zb::Vec2>>& free_;
};

std::vector<nlohmann::json> Lines(const std::string& trace) {
    std::vector<nlohmann::json> out;
    for (auto& line : zbtest::ReadJsonLines(trace)) {
        if (line["kind"] == "object") continue;
        if (line["kind"] == "sound") {
            const std::string name = line["name"];
            bool answer = false;
            for (const char* a : kAnswerSounds)
                answer = answer || name == a;
            if (answer) continue;
        }
        if (line["kind"] == "state") line.erase("touchAnswers");
        out.push_back(line);
    }
    return out;
}

TEST(TouchAnswersTrace, TapsThatNothingTakesAreAnsweredAndChangeNothingElse) {
    zbtest::TempDir dir("touch_answers_trace");
    const std::string record = dir / "record.jsonl";
    app::Options o;
    o.headless = true;
    o.offline = true;
    o.autoplay = true;
    o.startScene = 3;
    o.animal = 0;
    o.content = zbtest::BuildTreeContent();
    o.dataDir = dir / "data0";
    o.recordFile = record;
    o.maxSeconds = 600;
    std::map<int, std::map<std::string, zb::Vec2>> free;
    ASSERT_EQ(app::RunHeadless(
                  o, [&free](app::Session& s) { s.AddDriver(std::make_unique<Watcher>(free)); }),
              0);

    // The bot's own events, and the taps put between them.
    std::vector<nlohmann::json> events = zbtest::ReadJsonLines(record);
    std::set<int> busy;
    for (const auto& e : events)
        for (int f = e["frame"].get<int>() - 2; f <= e["frame"].get<int>() + 4; ++f)
            busy.insert(f);
    const std::vector<std::string> order = {"ears", "window cloud", "tooth picture", "plant",
                                            "Brush"};
    std::vector<Tap> taps;
    int next = 0;
    for (const auto& [frame, at] : free) {
        if (taps.size() == order.size()) break;
        if (frame < next || busy.count(frame) || busy.count(frame + 1) || !free.count(frame + 1) ||
            !free.count(frame + 2))
            continue;
        const std::string& what = order[taps.size()];
        if (!at.count(what)) continue;
        taps.push_back({frame, what, at.at(what)});
        next = frame + kApart;
    }
    ASSERT_EQ(taps.size(), order.size()) << "too few free frames while the brush waits";
    for (const Tap& t : taps) {
        events.push_back({{"frame", t.frame}, {"type", "down"}, {"x", t.at.x}, {"y", t.at.y}});
        events.push_back({{"frame", t.frame + 1}, {"type", "up"}, {"x", t.at.x}, {"y", t.at.y}});
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const nlohmann::json& a, const nlohmann::json& b) {
                         return a["frame"].get<int>() < b["frame"].get<int>();
                     });
    const std::string tapped = dir / "tapped.jsonl";
    {
        std::ofstream out(tapped);
        for (const auto& e : events)
            out << e.dump() << "\n";
    }

    const int snapshot = taps.back().frame + 10;
    auto play = [&](const std::string& script, const std::string& name) {
        const std::string trace = dir / (name + ".jsonl");
        EXPECT_EQ(
            zbtest::RunGame({"--headless", "--scene", "3", "--offline", "--replay", script,
                             "--quit-after-replay", "1", "--trace", trace, "--data-dir",
                             dir / ("data_" + name), "--snapshot-at", std::to_string(snapshot)},
                            dir / (name + ".log")),
            0)
            << zbtest::ReadFile(dir / (name + ".log"));
        return trace;
    };
    const std::string plain = play(record, "plain"), withTaps = play(tapped, "taps");

    // Each tap is answered, by its own sound, in the frame it lands.
    std::map<int, std::string> answered;
    nlohmann::json answers;
    for (const auto& line : zbtest::ReadJsonLines(withTaps)) {
        if (line["kind"] == "sound" && line["op"] == "start")
            answered[line["frame"]] = line["name"];
        if (line["kind"] == "state" && line.contains("touchAnswers"))
            answers = line["touchAnswers"];
    }
    const std::map<std::string, std::string> sound = {{"ears", "Giggle"},
                                                      {"window cloud", "Room Boing"},
                                                      {"tooth picture", "Room Boing"},
                                                      {"plant", "Room Boing"},
                                                      {"Brush", "Not Yet"}};
    for (const Tap& t : taps) {
        SCOPED_TRACE(t.what + " at frame " + std::to_string(t.frame));
        EXPECT_EQ(answered[t.frame], sound.at(t.what));
    }
    EXPECT_EQ(answers.size(), taps.size()) << answers.dump();
    for (auto it = answers.begin(); it != answers.end(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key();

    const std::vector<nlohmann::json> a = Lines(plain), b = Lines(withTaps);
    ASSERT_GT(a.size(), 100u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_EQ(a[i], b[i]) << "line " << i;
}

} // namespace
