#pragma once
// The time arithmetic that making a tween and stepping it share.
namespace zb::tween_time {

// A microsecond of slack: frame steps summed in floating point land a hair
// short of the duration, which must not cost a whole frame.
inline constexpr double kTimeSlack = 1e-6;

// The time after its creation, in its own summed time, from which a tween
// may end: float(run / duration) reaches 1 a hair before run reaches
// duration.
inline double EndFrom(double delay, double duration) {
    return delay - kTimeSlack + duration * (1.0 - 0x1p-24);
}

} // namespace zb::tween_time
