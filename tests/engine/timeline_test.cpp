// Timelines: each step begins when the tween of the one before completes, or
// as soon as it starts; a step without a tween hands over in the same frame;
// a dropped tween ends the timeline.
#include "platform/tween/timeline.h"
#include "support/engine_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Timeline : ::testing::Test {
    zbtest::EngineWorld t;
    zb::Object& o = t.w().CreateObject("thing");
    std::vector<std::string> log;
    // A step that notes the frame it began in and moves `o` for `seconds`.
    zb::TimelineStep Move(const char* name, float seconds, bool nextAtStart = false) {
        return {[this, name, seconds] {
                    log.push_back(name + std::string("@") + std::to_string(t.w().frame()));
                    return t.w().tweens().Move(o, {1, 0, 0}, seconds).SetDelay(0.5f);
                },
                nextAtStart};
    }
};

TEST_F(Timeline, StepsHandOverAtTheEndOrTheStartOfTheirTween) {
    zb::RunTimeline({
        Move("a", 1),       // begins at once, before the first frame; its tween runs 0.5-1.5 s
        Move("b", 1, true), // begins at 1.5 s; hands over when its tween starts, 0.5 s on
        {[this] {
            log.push_back("c@" + std::to_string(t.w().frame()));
            return zb::TweenRef{}; // no tween: the next begins in the same frame
        }},
        Move("d", 1),
    });
    t.Run(2.5);
    EXPECT_EQ(log, (std::vector<std::string>{"a@-1", "b@90", "c@120", "d@120"}));
}

TEST_F(Timeline, ADroppedTweenEndsTheTimeline) {
    zb::RunTimeline({Move("a", 1), Move("b", 1)});
    t.Step(30);
    t.w().Destroy(o);
    t.Run(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a@-1"}));
}

} // namespace
