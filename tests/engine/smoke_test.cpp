/*
 * Steps an empty world three times and expects frame number 2.
 */
#include "support/test_world.h"

#include <gtest/gtest.h>

TEST(WorldSmoke, StepsEmptyWorld) {
    zbtest::TestWorld t;
    t.Step(3);
    EXPECT_EQ(t.w().frame(), 2);
}
