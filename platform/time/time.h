#pragma once
// Game time. Scaled time (tweens, timed calls, waits, animators) stops at
// time scale 0; unscaled time (audio positions, ad latency, --max-seconds)
// always runs.
namespace zb {

class Time {
public:
    // Advances both clocks by one frame of `unscaledDt` seconds.
    void Advance(double unscaledDt) {
        unscaledDeltaTime_ = unscaledDt;
        deltaTime_ = unscaledDt * timeScale_;
        unscaledTime_ += unscaledDt;
        time_ += deltaTime_;
        ++frameCount_;
    }

    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    double deltaTime() const { return deltaTime_; }
    double unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    // Negative scales are clamped to 0: time never runs backwards.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Frames begun since the world was created; the first frame is 0.
    int frameCount() const { return frameCount_ - 1; }

private:
    double time_ = 0;
    double unscaledTime_ = 0;
    double deltaTime_ = 0;
    double unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    int frameCount_ = 0;
};

} // namespace zb
