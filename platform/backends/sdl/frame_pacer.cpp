#include "platform/backends/sdl/frame_pacer.h"

#include <algorithm>

namespace zb::sdl {

FramePacer::FramePacer(bool vsyncOffered) : mode_(vsyncOffered ? Mode::Trial : Mode::Sleeps) {}

void FramePacer::Enter(Mode mode) {
    mode_ = mode;
    count_ = next_ = 0;
    grid_ = false;
    sleptFrames_ = 0;
}

void FramePacer::AddSample(double interval) {
    samples_[static_cast<size_t>(next_)] = interval;
    next_ = (next_ + 1) % kSamples;
    count_ = std::min(count_ + 1, kSamples);
}

double FramePacer::Median() const {
    std::array<double, kSamples> sorted = samples_;
    auto end = sorted.begin() + count_;
    auto mid = sorted.begin() + count_ / 2;
    std::nth_element(sorted.begin(), mid, end);
    return *mid;
}

// Frames start on a grid one period apart; a frame that overran keeps the
// grid (the next one catches up), but one that fell a whole period behind
// starts a new grid rather than hurrying through the missed frames.
double FramePacer::SleepUntilDue(double now, double period) {
    due_ = grid_ ? due_ + period : now + period;
    grid_ = true;
    if (due_ < now - period) due_ = now;
    return due_ > now ? due_ - now : 0;
}

double FramePacer::Next(double now, double period, bool presented) {
    if (period <= 0) period = 1.0 / 60;
    const double interval = now - last_;
    const bool counts = lastCounts_ && presented && interval > 0 && interval < kSlowFrame * period;
    last_ = now;
    double sleep = 0;
    switch (mode_) {
    case Mode::Trial:
    case Mode::Waits:
        if (counts) AddSample(interval);
        if (count_ == kSamples) {
            const bool waits = Median() >= kWaitShare * period;
            if (mode_ == Mode::Trial)
                Enter(waits ? Mode::Waits : Mode::Sleeps);
            else if (!waits)
                Enter(Mode::Sleeps);
        }
        // Nothing was shown, so nothing waited: sleep this frame out.
        if (!presented) sleep = SleepUntilDue(now, period);
        break;
    case Mode::Sleeps:
        if (++sleptFrames_ >= kRecheckFrames) {
            Enter(Mode::Trial);
            break;
        }
        sleep = SleepUntilDue(now, period);
        break;
    }
    if (mode_ != Mode::Sleeps && presented) grid_ = false;
    lastCounts_ = presented && sleep == 0;
    return sleep;
}

} // namespace zb::sdl
