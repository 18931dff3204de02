// Modal holds: play is locked while any hold lives, and what a hold took
// (game time, listener, back key) comes back only when the last hold that
// took it ends, to the value it had before.
#include "platform/audio/audio_system.h"
#include "platform/core/modal.h"
#include "platform/time/time.h"
#include "support/engine_world.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using zb::Modal;
using zb::ModalHold;

struct Holds : ::testing::Test {
    zbtest::EngineWorld t;
    Modal& modal() { return t.w().modal(); }
    float scale() { return t.w().time().timeScale(); }
    float volume() { return t.w().audio().listenerVolume(); }
};

TEST_F(Holds, ATakenThingComesBackOnlyWhenTheLastHoldThatTookItEnds) {
    // Orders in which a tool's lock and two panels start and end.
    struct Case {
        const char* name;
        int endOrder[3]; // indices into {lock, panel, panel2}
    };
    const Case cases[] = {
        {"panel closed before the tool ends", {1, 2, 0}},
        {"tool ends under the panels", {0, 2, 1}},
        {"outer panel closed first", {1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.w().time().SetTimeScale(0.5f); // someone else's value, given back as it was
        t.w().audio().SetListenerVolume(0.8f);
        ModalHold holds[3];
        holds[0] = modal().Hold("pin scrape");
        EXPECT_TRUE(modal().locked());
        EXPECT_FALSE(modal().paused());
        EXPECT_FLOAT_EQ(scale(), 0.5f) << "a lock alone takes no time";
        holds[1] = modal().Hold("settings", Modal::kPanel);
        holds[2] = modal().Hold("rate us", Modal::kPanel);
        EXPECT_EQ(scale(), 0.0f);
        EXPECT_EQ(volume(), 0.0f);
        ASSERT_NE(modal().backKeyOwner(), nullptr);
        EXPECT_EQ(*modal().backKeyOwner(), "rate us") << "the newest takes the back press";

        for (int step = 0; step < 3; ++step) {
            holds[c.endOrder[step]].End();
            bool panelLeft = false;
            for (int i = 1; i < 3; ++i)
                panelLeft = panelLeft || holds[i].held();
            EXPECT_EQ(modal().paused(), panelLeft);
            EXPECT_FLOAT_EQ(scale(), panelLeft ? 0.0f : 0.5f);
            EXPECT_FLOAT_EQ(volume(), panelLeft ? 0.0f : 0.8f);
            EXPECT_EQ(modal().backKeyTaken(), panelLeft);
            EXPECT_EQ(modal().locked(), step < 2) << "locked until every hold ended";
        }
        EXPECT_TRUE(modal().names().empty());
    }
}

TEST_F(Holds, AHoldEndsOnceWhateverWayItGoes) {
    {
        ModalHold a = modal().Hold("moved", Modal::kTime);
        ModalHold b = std::move(a);
        EXPECT_FALSE(a.held());
        a.End(); // an empty hold ends nothing
        EXPECT_TRUE(modal().paused());
        b = modal().Hold("replaced", Modal::kTime); // the old one ends first
        EXPECT_EQ(modal().names(), std::vector<std::string>{"replaced"});
        EXPECT_EQ(scale(), 0.0f);
        b.End();
        b.End();
        EXPECT_EQ(scale(), 1.0f);
        b = modal().Hold("dropped with its owner");
    }
    EXPECT_FALSE(modal().locked());

    // A hold that outlives its world ends silently.
    auto other = std::make_unique<zbtest::EngineWorld>();
    ModalHold late = other->w().modal().Hold("late", Modal::kPanel);
    other.reset();
    EXPECT_FALSE(late.held());
    late.End();
}

} // namespace
