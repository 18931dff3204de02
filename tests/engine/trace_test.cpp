// What the engine writes to the trace for checks from outside: snapshots
// (the state line, every object's placement and switches) and sound lines,
// a refused play among them.
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/physics2d/collider.h"
#include "platform/render/button.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "platform/scene/snapshot.h"
#include "platform/services/trace.h"
#include "platform/time/time.h"
#include "support/engine_world.h"
#include "support/helpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Writes one entry of game state, as a scene's controller would.
struct Phase : zb::Component {
    std::string key = "phase", value;
    void WriteState(Json& state) const override { state[key] = value; }
};

// The constructor body runs once every member is built, so the folder in dir, though declared
// last, is ready when the trace opens its file there.
struct TraceTest : ::testing::Test {
    TraceTest() { t.w().trace().Open(dir / "trace.jsonl", nullptr); }
    // Flushes first, so that lines still buffered reach the file before it is read back. Each call
    // reads the file from its start, so the result also holds lines written before an earlier
    // call.
    std::vector<zbtest::TraceLine> Lines(const std::string& kind) {
        t.w().trace().Flush();
        return zbtest::ReadTrace(dir / "trace.jsonl", kind);
    }
    // Returns the first line for the path, so a test that takes several snapshots would get the
    // oldest. With no match the failure is recorded without ending the test, and the caller gets a
    // JSON null.
    Json Object(const std::string& path) {
        for (const auto& line : Lines("object"))
            if (line.json["path"] == path) return line.json;
        ADD_FAILURE() << "no object line for " << path;
        return {};
    }
    zbtest::EngineWorld t;
    zbtest::TempDir dir{"trace_test"};
};

TEST_F(TraceTest, TheStateLineMergesEngineGameAndComponentState) {
    t.w().time().SetTimeScale(0);
    t.w().audio().SetListenerVolume(0.25f);
    t.w().trace().stateWriter = [](Json& s) { s["inputLock"] = true; };
    zb::Object& scene = t.w().CreateObject("Controller");
    scene.AddComponent<Phase>().value = "brushing";
    auto& off = scene.AddComponent<Phase>();
    off.key = "ghost";
    off.SetEnabled(false); // a disabled component writes nothing
    auto& greedy = t.w().CreateObject("Greedy").AddComponent<Phase>();
    greedy.key = "timeScale"; // the engine's own fields stay the engine's
    greedy.value = "fast";
    t.Step();
    zb::TraceSnapshot(t.w());

    // One snapshot writes one state line. The count is an ASSERT because states[0] is read below.
    const auto states = Lines("state");
    ASSERT_EQ(states.size(), 1u);
    // Whole objects are compared, so a surplus key such as "ghost" fails as surely as a missing
    // one. 0.25 has an exact float form, so the volume can be compared without a tolerance.
    Json expected = {{"frame", 0},         {"t", 0.0},          {"kind", "state"},
                     {"timeScale", 0.0},   {"inputLock", true}, {"listenerVolume", 0.25},
                     {"phase", "brushing"}};
    EXPECT_EQ(states[0].json, expected) << states[0].json.dump();
}

// Scale and rotation are traced as world values: Tool's own (0.5, -1) under a parent scaled by 2
// gives (1, -2), and its 15 degrees on the parent's 30 give 45.
TEST_F(TraceTest, ObjectLinesCarryPlacementAndSwitches) {
    zb::Object& parent = t.w().CreateObject("Patient");
    parent.SetLocalScale({2, 2, 1});
    parent.SetLocalRotation({0, 0, 30});
    zb::Object& tool = t.w().CreateObject("Tool", &parent);
    tool.SetLocalScale({0.5f, -1, 1});
    tool.SetLocalRotation({0, 0, 15});
    auto& sprite = tool.AddComponent<zb::SpriteRenderer>();
    sprite.sortingOrder = 7;
    // As a double, 0.3f is about 0.30000001, yet the table below expects exactly 0.3: the trace
    // has to write the short decimal, not the widened float.
    sprite.color.a = 0.3f;
    tool.AddComponent<zb::BoxCollider2D>().SetEnabled(false);
    zb::Object& canvas = t.w().CreateObject("Canvas");
    canvas.AddComponent<zb::Canvas>().sortingOrder = 4;
    zb::Object& next = t.w().CreateObject("Next", &canvas);
    next.AddComponent<zb::Image>().color.a = 0.5f;
    next.AddComponent<zb::Button>().interactable = false;
    zb::Object& sign = t.w().CreateObject("Sign");
    sign.SetLocalPosition({1, 2, 0});
    auto& label = sign.AddComponent<zb::Text>();
    // Centred on (1, 2), a box of 4 by 0.5 spans x from -1 to 3 and y from 1.75 to 2.25, the
    // corners projected below.
    label.size = {4, 0.5f};
    label.sortingOrder = 6;
    t.Step();
    zb::TraceSnapshot(t.w());

    struct Case {
        std::string path;
        Json collider, alpha, scale, rotation, sortingOrder, interactable;
    };
    // A null stands for a switch or value the object has no component for, while false is a
    // component that is there but off. Canvas/Next has a null sortingOrder although its canvas has
    // 4: the order is not taken from the parent.
    const Case cases[] = {
        {"Patient/Tool", false, 0.3, {1.0, -2.0}, 45.0, 7, nullptr},
        {"Patient", nullptr, nullptr, {2.0, 2.0}, 30.0, nullptr, nullptr},
        {"Canvas", nullptr, nullptr, {1.0, 1.0}, 0.0, 4, nullptr},
        {"Canvas/Next", nullptr, 0.5, {1.0, 1.0}, 0.0, nullptr, false},
        {"Sign", nullptr, 1.0, {1.0, 1.0}, 0.0, 6, nullptr},
    };
    for (const Case& c : cases) {
        const Json o = Object(c.path);
        EXPECT_EQ(o["collider"], c.collider) << c.path;
        EXPECT_EQ(o["alpha"], c.alpha) << c.path;
        EXPECT_EQ(o["scale"], c.scale) << c.path;
        EXPECT_EQ(o["rotation"], c.rotation) << c.path;
        EXPECT_EQ(o["sortingOrder"], c.sortingOrder) << c.path;
        EXPECT_EQ(o["interactable"], c.interactable) << c.path;
    }
    // A world label's box, as the camera shows it.
    zb::Vec2 lo = t.ScreenOf({-1, 1.75f, 0}), hi = t.ScreenOf({3, 2.25f, 0});
    const Json rect = Object("Sign")["rect"];
    ASSERT_TRUE(rect.is_array()) << rect.dump();
    // The order is left, top, right, bottom, so the y of the upper world corner comes before that
    // of the lower one.
    EXPECT_NEAR(rect[0].get<double>(), lo.x, 0.01);
    EXPECT_NEAR(rect[1].get<double>(), hi.y, 0.01);
    EXPECT_NEAR(rect[2].get<double>(), hi.x, 0.01);
    EXPECT_NEAR(rect[3].get<double>(), lo.y, 0.01);
}

TEST_F(TraceTest, APlayRefusedWhileTheSoundStillPlaysIsTracedAsSuppressed) {
    auto& source = t.w().CreateObject("Speaker").AddComponent<zb::AudioSource>();
    source.clip = "click.wav";
    source.label = "Click";
    t.Step();
    EXPECT_TRUE(source.PlayUnlessPlaying());
    t.Step();
    EXPECT_FALSE(source.PlayUnlessPlaying()) << "still playing";
    t.Run(5); // long after the click is over
    // At 60 frames a second, Run(5) is 300 steps: from frame 1 to frame 301, the frame of the last
    // start line.
    EXPECT_TRUE(source.PlayUnlessPlaying());

    std::vector<std::string> ops;
    for (const auto& line : Lines("sound")) {
        // Sound lines are named by the source's label, not by its clip file.
        EXPECT_EQ(line.name, "Click");
        ops.push_back(std::to_string(line.frame) + " " + line.op);
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"0 start", "1 suppressed", "301 start"}));
}

} // namespace
