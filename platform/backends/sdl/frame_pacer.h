#pragma once
// When to start the next frame so that the window shows one frame per
// display refresh. A renderer may offer vsync and still never wait in its
// present (the software renderer on X11 does not), so whether presenting
// waits is measured, not believed: while presents are not slept after, the
// time from one present to the next tells; frames far slower than a refresh
// (a scene loading, sprites being drawn for the first time) say nothing and
// are left out. When presenting waits, the frame never sleeps; otherwise it
// sleeps until the next refresh is due, and every few seconds a few frames
// are left unslept to see whether presenting has begun to wait. Pure
// arithmetic on the times it is given, so that it can be tested without a
// clock.
#include <array>

namespace zb::sdl {

class FramePacer {
public:
    // Frames whose present-to-present times decide (their median).
    static constexpr int kSamples = 15;
    // Presents closer together than this share of a refresh did not wait.
    static constexpr double kWaitShare = 0.85;
    // Frames longer than this many refreshes are not taken as samples.
    static constexpr double kSlowFrame = 2.0;
    // While sleeping, presenting is measured again after this many frames
    // (a minute at 60 Hz: the measuring frames are not slept, so they come
    // faster than the display shows them).
    static constexpr int kRecheckFrames = 3600;

    // `vsyncOffered`: the renderer was made with vsync (it may still not wait).
    explicit FramePacer(bool vsyncOffered);

    // Called once per frame after its present (`presented` false when the
    // frame showed nothing, e.g. a minimised window), with the time in
    // seconds and the display's refresh period. Returns the seconds to sleep
    // before the next frame starts.
    double Next(double now, double period, bool presented);

    // Whether presenting is taken to wait for the display.
    bool presentWaits() const { return mode_ == Mode::Waits; }
    bool measuring() const { return mode_ == Mode::Trial; }

private:
    enum class Mode { Trial, Waits, Sleeps };
    void AddSample(double interval);
    double Median() const;
    void Enter(Mode mode);
    double SleepUntilDue(double now, double period);

    Mode mode_;
    std::array<double, kSamples> samples_{};
    int count_ = 0, next_ = 0; // filled samples; where the next one goes
    double last_ = 0;          // the previous call's time
    bool lastCounts_ = false;  // the previous frame presented and did not sleep
    double due_ = 0;           // when the next frame is due to start (sleeping)
    bool grid_ = false;        // `due_` is set
    int sleptFrames_ = 0;
};

} // namespace zb::sdl
