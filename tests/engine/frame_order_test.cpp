// The frame runs its steps in a fixed order, and structural changes wait for
// the end of the frame.
#include "platform/physics2d/collider.h"
#include "platform/time/timers.h"
#include "platform/tween/tweens.h"
#include "support/engine_world.h"
#include "support/probe.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using zbtest::Probe;

struct Hook : zb::Component {
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

struct FrameOrder : ::testing::Test {
    FrameOrder() { Probe::Register(t.registry); }
    zbtest::EngineWorld t;
    std::vector<std::string> journal;

    Probe& MakeProbe(const std::string& tag, zb::Vec3 at) {
        zb::Object& o = t.w().CreateObject(tag);
        o.SetPosition(at);
        auto& p = o.AddComponent<Probe>();
        p.journal = &journal;
        p.tag = tag;
        return p;
    }
};

TEST_F(FrameOrder, StepsRunInTheDocumentedOrder) {
    Probe& a = MakeProbe("a", {0, 0, 0});
    a.object().AddComponent<zb::BoxCollider2D>().isTrigger = true;
    Probe& b = MakeProbe("b", {0.5f, 0, 0});
    b.object().AddComponent<zb::BoxCollider2D>();
    ASSERT_TRUE(t.w().timers().Invoke(a, "Ping", 0));
    t.w().tweens().Move(a.object(), {0, 0, 0}, 0).OnComplete([&] { journal.push_back("tween"); });

    t.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update",
                                                 "a:trigger", "b:trigger", "a:ping", "tween"}));

    // Pointer events come before Update; the trigger fired only once.
    journal.clear();
    t.DownAt({0, 0, 0});
    t.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"b:down", "b:drag", "a:update", "b:update"}))
        << "the later object in draw order is on top";
}

TEST_F(FrameOrder, RemovedComponentGetsNoFurtherCallbacks) {
    zb::Object& killer = t.w().CreateObject("killer");
    Hook& hook = killer.AddComponent<Hook>();
    Probe& victim = MakeProbe("victim", {0, 0, 0});
    t.Step();
    journal.clear();
    bool armed = true;
    hook.onUpdate = [&] {
        if (armed) t.w().Destroy(victim);
        armed = false;
    };
    // The killer updates first: the victim is removed before its own turn.
    t.Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(t.w().Find("victim")->GetComponent<Probe>(), nullptr);
}

TEST_F(FrameOrder, DestroyedObjectIsUnreachableAtOnceAndGoneAtFrameEnd) {
    Probe& p = MakeProbe("gone", {0, 0, 0});
    zb::ObjectId id = p.object().id();
    t.Step();
    t.w().Destroy(p.object());
    EXPECT_EQ(t.w().Resolve(id), nullptr);
    EXPECT_EQ(t.w().Find("gone"), nullptr);
    journal.clear();
    t.Step();
    EXPECT_TRUE(journal.empty());
}

// Who gets Update in a frame whose Updates switch things on and off: the
// pass goes in creation order, and what an earlier Update makes reachable
// gets its own Update in the same pass; what comes before it waits.
TEST_F(FrameOrder, UpdatesSwitchedOnDuringThePassRunInCreationOrder) {
    Probe& early = MakeProbe("early", {0, 0, 0});
    zb::Object& switcher = t.w().CreateObject("switcher");
    Hook& hook = switcher.AddComponent<Hook>();
    Probe& late = MakeProbe("late", {0, 0, 0});
    Probe& added = MakeProbe("added later", {0, 0, 0});
    added.object().SetActive(false);
    t.Step();
    early.object().SetActive(false);
    late.object().SetActive(false);
    t.Step(2); // both off long enough to leave the frame's lists
    journal.clear();
    bool once = true;
    hook.onUpdate = [&] {
        journal.push_back("switcher:update");
        if (!once) return;
        once = false;
        early.object().SetActive(true);
        late.object().SetActive(true);
        added.object().SetActive(true); // never started: starts next frame
    };
    t.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"switcher:update", "late:update"}))
        << "the earlier one's turn had passed; the later one's had not";
    journal.clear();
    t.Step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"added later:start", "early:update", "switcher:update",
                                        "late:update", "added later:update"}));

    // A component switched off and on within one frame keeps its turn.
    journal.clear();
    hook.onUpdate = [&] {
        journal.push_back("switcher:update");
        late.SetEnabled(false);
        late.SetEnabled(true);
    };
    t.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"early:update", "switcher:update", "late:update",
                                                 "added later:update"}));
}

} // namespace
