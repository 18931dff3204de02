// Message dispatch by name, with and without an argument.
#include "platform/services/messaging.h"
#include "support/engine_world.h"
#include "support/probe.h"

#include <gtest/gtest.h>

namespace {

using zb::MessageArg;
using zbtest::Probe;

// Two components of one type share one object, so a return of 2 shows that dispatch goes on past
// the first receiver.
struct Messages : ::testing::Test {
    Messages() {
        Probe::Register(t.registry);
        target = &t.w().CreateObject("target");
        first = &target->AddComponent<Probe>();
        second = &target->AddComponent<Probe>();
    }
    zbtest::EngineWorld t;
    // Borrowed from the world in t, which the fixture holds; nothing here deletes them.
    zb::Object* target = nullptr;
    Probe* first = nullptr;
    Probe* second = nullptr;
};

TEST_F(Messages, EveryReceiverGetsTheArgument) {
    // Zero is a real argument: Int(0) must be delivered, whereas None for the same method is
    // refused in the last test.
    EXPECT_EQ(zb::SendMessage(t.w(), target, "Count", MessageArg::Int(0)), 2);
    EXPECT_EQ(first->intCalls, 1);
    EXPECT_EQ(second->intCalls, 1);
    EXPECT_EQ(second->lastInt, 0);
    EXPECT_EQ(zb::SendMessage(t.w(), target, "Flag", MessageArg::Bool(true)), 2);
    EXPECT_TRUE(first->lastBool);
    EXPECT_EQ(t.log().ErrorCount(), 0);
}

TEST_F(Messages, AnOperationWithoutParameterIgnoresTheArgument) {
    EXPECT_EQ(zb::SendMessage(t.w(), target, "Ping", MessageArg::Int(7)), 2);
    EXPECT_EQ(zb::SendMessage(t.w(), target, "Ping"), 2);
    // One ping from each of the two sends, since the 7 is dropped and not an error.
    EXPECT_EQ(first->pings, 2);
}

TEST_F(Messages, MissingReceiverOrArgumentIsLoggedAndNothingRuns) {
    struct Case {
        zb::Object* target;
        const char* method;
        MessageArg arg;
        const char* line;
    };
    // The third case has two receivers, yet still counts 0 because neither can run Count without
    // an int.
    const Case cases[] = {
        {target, "Vanish", MessageArg::None(), "SendMessage Vanish has no receiver!"},
        {nullptr, "Ping", MessageArg::None(), "SendMessage Ping has no receiver!"},
        {target, "Count", MessageArg::None(),
         "Failed to call function Count of class Probe: it needs an int argument"},
    };
    for (const Case& c : cases) {
        t.log().Clear();
        EXPECT_EQ(zb::SendMessage(t.w(), c.target, c.method, c.arg), 0);
        ASSERT_FALSE(t.log().lines().empty()) << c.method;
        EXPECT_EQ(t.log().lines()[0].text, c.line);
        EXPECT_EQ(t.log().lines()[0].level, zb::LogLevel::Error);
    }
    EXPECT_EQ(first->intCalls + first->pings, 0);
}

} // namespace
