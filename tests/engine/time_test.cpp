// Scaled time: at scale 0 tweens, timed calls and waits stop while pointer
// events still arrive; timed calls by name and their error line.
#include "platform/physics2d/collider.h"
#include "platform/time/time.h"
#include "platform/time/timers.h"
#include "platform/tween/tweens.h"
#include "support/engine_world.h"
#include "support/probe.h"

#include <gtest/gtest.h>

namespace {

using zbtest::Probe;

struct ScaledTime : ::testing::Test {
    ScaledTime() { Probe::Register(t.registry); }
    zbtest::EngineWorld t;
};

TEST_F(ScaledTime, ScaleZeroFreezesTweensCallsAndWaitsButNotPointerEvents) {
    std::vector<std::string> journal;
    zb::Object& o = t.w().CreateObject("thing");
    auto& probe = o.AddComponent<Probe>();
    probe.journal = &journal;
    // Gives the press further down something to hit.
    o.AddComponent<zb::BoxCollider2D>();
    bool waited = false;
    t.w().tweens().Move(o, {6, 0, 0}, 1).SetEase(zb::Ease::Linear);
    probe.Invoke("Ping", 0.5);
    t.w().timers().After(probe, 0.5, [&] { waited = true; });

    t.Step(15); // 0.25 s in (the first frame advances no time)
    // Read back, not computed, so the check is just that the object stays where the freeze caught
    // it.
    const float x = o.position().x;
    t.w().time().SetTimeScale(0);
    // Five seconds would be enough to finish the 1 s tween and both 0.5 s waits if any of them
    // ignored the scale.
    t.Run(5);
    EXPECT_FLOAT_EQ(o.position().x, x);
    EXPECT_EQ(probe.pings, 0);
    EXPECT_FALSE(waited);

    // Emptied so that a "probe:down" found below can come only from this press.
    journal.clear();
    t.DownAt({x, 0, 0});
    t.Step();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "probe:down"), journal.end());

    t.w().time().SetTimeScale(1);
    // Less than a second is left on each of the three, so one more second finishes them all.
    t.Run(1);
    EXPECT_FLOAT_EQ(o.position().x, 6);
    EXPECT_EQ(probe.pings, 1);
    EXPECT_TRUE(waited);
}

TEST_F(ScaledTime, InvokeByNameRunsOnceWhenDue) {
    zb::Object& o = t.w().CreateObject("thing");
    auto& probe = o.AddComponent<Probe>();
    probe.Invoke("Ping", 1.0);
    t.Step(60); // t = 59/60
    EXPECT_EQ(probe.pings, 0);
    // Two more frames give t = 61/60, just past the due time.
    t.Step(2);
    EXPECT_EQ(probe.pings, 1);
    t.Run(2);
    EXPECT_EQ(probe.pings, 1);
}

TEST_F(ScaledTime, InvokeOfAnUnknownOrArgumentTakingOperationLogsAndSchedulesNothing) {
    zb::Object& o = t.w().CreateObject("thing");
    auto& probe = o.AddComponent<Probe>();
    // "Nope" does not exist, while "Count" does but needs an int that Invoke has no way to pass;
    // both end in the same error line.
    for (const char* name : {"Nope", "Count"}) {
        t.log().Clear();
        probe.Invoke(name, 0.1);
        ASSERT_EQ(t.log().lines().size(), 1u);
        EXPECT_EQ(t.log().lines()[0].text,
                  std::string("Trying to Invoke method: Probe.") + name + " couldn't be called.");
        EXPECT_EQ(t.log().lines()[0].level, zb::LogLevel::Error);
    }
    EXPECT_EQ(t.w().timers().pending(), 0u);
}

TEST_F(ScaledTime, CallsAndWaitsOfADestroyedOwnerAreDropped) {
    zb::Object& o = t.w().CreateObject("thing");
    auto& probe = o.AddComponent<Probe>();
    bool waited = false;
    probe.Invoke("Ping", 0.2);
    t.w().timers().After(probe, 0.2, [&] { waited = true; });
    t.Step();
    t.w().Destroy(o);
    // Well past the 0.2 s due time. The probe is gone by then, so only the local flag and the log
    // are checked.
    t.Run(1);
    EXPECT_FALSE(waited);
    EXPECT_EQ(t.log().ErrorCount(), 0);
}

} // namespace
