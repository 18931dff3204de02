#pragma once
// The pace of retries of one ad format after failed loads: the first retry
// waits 1 s, each further failure doubles the wait up to 60 s, and a load
// that succeeds starts again from 1 s. Times are unscaled seconds, so that a
// paused game (time scale 0) does not stop the pace.
#include <algorithm>
#include <optional>

class LoadBackoff {
public:
    static constexpr double kFirstWait = 1;
    static constexpr double kLongestWait = 60;

    // A load failed at `now`: the retry is due after the current wait.
    void Failed(double now) {
        due_ = now + wait_;
        wait_ = std::min(wait_ * 2, kLongestWait);
    }
    void Loaded() { wait_ = kFirstWait; }
    // A load started by other means makes the waiting retry pointless.
    void Cancel() { due_.reset(); }
    // True once, when the waiting retry is due at `now`.
    bool TakeDue(double now) {
        if (!due_ || now < *due_) return false;
        due_.reset();
        return true;
    }

private:
    double wait_ = kFirstWait;
    std::optional<double> due_;
};
