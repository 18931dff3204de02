// The window's pacing on a simulated clock: one frame per refresh whether or
// not presenting waits for the display, found out from steady frames and
// measured again when the display changes its ways.
#ifdef ZB_HAVE_SDL
#include "platform/backends/sdl/frame_pacer.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr double kHz60 = 1.0 / 60;

// A frame loop against a simulated display: each frame works for `work(i)`
// seconds, then presents; a present that waits ends on the display's next
// refresh.
struct Display {
    double refresh = kHz60;
    std::function<bool(double now)> waits = [](double) { return false; };
    std::function<double(int frame)> work = [](int) { return 0.002; };
    std::function<bool(int frame)> presents = [](int) { return true; };
};

struct PacedRun {
    std::vector<double> presents; // times of the presents
    std::vector<double> sleeps;
    bool waitsAtEnd = false;

    // Presents in [from, to).
    int Count(double from, double to) const {
        int n = 0;
        for (double t : presents)
            n += t >= from && t < to;
        return n;
    }
};

PacedRun Simulate(const Display& d, double seconds, bool vsyncOffered, double period = kHz60) {
    zb::sdl::FramePacer pacer(vsyncOffered);
    PacedRun run;
    double now = 0;
    for (int frame = 0; now < seconds; ++frame) {
        now += d.work(frame);
        const bool shown = d.presents(frame);
        if (shown) {
            if (d.waits(now)) now = (std::floor(now / d.refresh) + 1) * d.refresh;
            run.presents.push_back(now);
        }
        double sleep = pacer.Next(now, period, shown);
        EXPECT_GE(sleep, 0);
        run.sleeps.push_back(sleep);
        now += sleep;
    }
    run.waitsAtEnd = pacer.presentWaits();
    return run;
}

TEST(FramePacer, OneFrameARefreshWhetherOrNotPresentingWaits) {
    struct Case {
        std::string name;
        Display display;
        bool vsyncOffered;
        bool waitsAtEnd;
        double period = kHz60;
    };
    Display never;
    Display always;
    always.waits = [](double) { return true; };
    Display slowStart; // the first frames draw their sprites for the first time
    slowStart.work = [](int f) { return f < 40 ? 0.021 : 0.002; };
    Display stopsWaiting; // e.g. moved to a display without vsync
    stopsWaiting.waits = [](double t) { return t < 2; };
    Display beginsWaiting;
    beginsWaiting.waits = [](double t) { return t >= 2; };
    Display hz144;
    hz144.refresh = 1.0 / 144;
    hz144.waits = [](double) { return true; };
    const Case cases[] = {
        {"present never waits, vsync offered", never, true, false},
        {"present never waits, no vsync", never, false, false},
        {"present waits for every refresh", always, true, true},
        {"slow first frames", slowStart, true, false},
        {"present stops waiting", stopsWaiting, true, false},
        {"present begins to wait", beginsWaiting, false, true},
        {"no refresh rate known: 60 Hz", never, true, false, 0},
        {"144 Hz display that waits", hz144, true, true, 1.0 / 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double period = c.period > 0 ? c.period : kHz60;
        // Long enough for the check that sleeping frames make now and then.
        const double seconds = 70;
        PacedRun run = Simulate(c.display, seconds, c.vsyncOffered, c.period);
        // Over five settled seconds, clear of that check.
        const int expected = static_cast<int>(std::lround(5 / period));
        const int got = run.Count(seconds - 6, seconds - 1);
        EXPECT_NEAR(got, expected, expected / 50 + 1) << "presents in 5 s";
        EXPECT_EQ(run.waitsAtEnd, c.waitsAtEnd);
    }
}

TEST(FramePacer, SleepsOnlyWhatTheFrameDidNotUse) {
    Display d;
    d.work = [](int) { return 0.006; };
    PacedRun run = Simulate(d, 3, false);
    ASSERT_GT(run.sleeps.size(), 100u);
    for (size_t i = 10; i < run.sleeps.size(); ++i)
        ASSERT_NEAR(run.sleeps[i], kHz60 - 0.006, 1e-6) << "frame " << i;
}

TEST(FramePacer, AStallIsNotMadeUpForWithABurstOfFrames) {
    Display d;
    d.work = [](int f) { return f == 100 ? 0.5 : 0.002; };
    PacedRun run = Simulate(d, 4, false);
    // The stalled frame ends about 100 / 60 + 0.5 s in; the next 0.2 s hold
    // about 12 frames, not the 30 missed ones.
    double stallEnd = run.presents[100];
    EXPECT_LE(run.Count(stallEnd + 1e-9, stallEnd + 0.2), 13);
    // One late frame (1.5 refreshes) keeps the beat: the next one catches up.
    Display late;
    late.work = [](int f) { return f == 100 ? 0.025 : 0.002; };
    PacedRun beat = Simulate(late, 4, false);
    EXPECT_NEAR(beat.presents[110] - beat.presents[90], 20 * kHz60, 0.004);
}

TEST(FramePacer, FramesThatShowNothingAreSleptEvenWhenPresentingWaits) {
    // A minimised window: nothing is presented, so nothing waits.
    Display d;
    d.waits = [](double) { return true; };
    d.presents = [](int f) { return f < 100 || f > 400; };
    PacedRun run = Simulate(d, 10, true);
    // presents[99] is frame 99's, presents[100] frame 401's: 301 refreshes
    // apart, not a few milliseconds of spinning.
    ASSERT_GT(run.presents.size(), 101u);
    EXPECT_NEAR(run.presents[100] - run.presents[99], 301 * kHz60, 0.05);
    EXPECT_TRUE(run.waitsAtEnd);
}

} // namespace
#endif
