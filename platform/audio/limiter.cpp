#include "platform/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace zb {

Limiter::Limiter(int rate, int channels, float ceiling, float release)
    : channels_(std::max(1, channels)), ceiling_(std::clamp(ceiling, 0.1f, 0.999f)),
      recover_(1 -
               std::exp(-1 / (std::max(1e-3f, release) * static_cast<float>(std::max(1, rate))))) {}

void Limiter::Process(float* samples, size_t frames) {
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * static_cast<size_t>(channels_);
        float peak = 0;
        for (int c = 0; c < channels_; ++c)
            if (std::isfinite(frame[c])) peak = std::max(peak, std::fabs(frame[c]));
        // Down at once to keep this frame under the ceiling, up again
        // smoothly: the gain moves only as fast as `release` lets it.
        gain_ += (1 - gain_) * recover_;
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        for (int c = 0; c < channels_; ++c) {
            const float v = frame[c] * gain_;
            // A broken clip's NaN or infinite sample is silence, not a blast;
            // the clamp only takes the rounding of the gain.
            frame[c] = std::isfinite(v) ? std::clamp(v, -ceiling_, ceiling_) : 0;
        }
    }
}

} // namespace zb
