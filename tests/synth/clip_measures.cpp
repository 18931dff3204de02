/*
 * Measures 16-bit sound clips as numbers a test can compare: peak level, the share of spectral
 * energy above a frequency, the times of clicks, and how rough or quiet the seam of a loop is.
 * Each measure is a pure function of the samples it is given, and a clip that is empty or too
 * short for it yields 0 or no clicks. The spectral share goes through the windowed transform,
 * click detection through a high-pass filter, and the two seam measures read the clip as a ring,
 * so that index -1 is its last sample.
 */
#include "synth/clip_measures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>

namespace zbtest::clip {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<double> Normalised(const std::vector<int16_t>& s) {
    std::vector<double> out(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        out[i] = s[i] / 32768.0;
    return out;
}

// In-place radix-2 transform; the size is a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the elements in bit-reversed order, which the in-place butterflies below need. j counts
    // in reversed binary: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j keeps
    // a pair from being swapped back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * kPi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= step;
            }
        }
    }
}

// One section of a Butterworth high-pass (the usual biquad form).
class HighPass {
public:
    HighPass(double hz, double q, int rate) {
        const double w = 2 * kPi * hz / rate;
        const double alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        b0_ = (1 + std::cos(w)) / 2 / a0;
        b1_ = -(1 + std::cos(w)) / a0;
        b2_ = b0_;
        a1_ = -2 * std::cos(w) / a0;
        a2_ = (1 - alpha) / a0;
    }
    // Filters one sample and remembers the last two inputs and outputs, so samples must come in
    // order and each signal needs its own instance.
    double operator()(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

} // namespace

double Peak(const std::vector<int16_t>& s) {
    // Held as int because the magnitude of -32768 does not fit in 16 bits; that sample gives a
    // peak of exactly 1.0.
    int peak = 0;
    for (int16_t v : s)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak / 32768.0;
}

double ShareAbove(const std::vector<int16_t>& s, int rate, double hz, bool loops) {
    constexpr size_t kFrame = 2048;
    constexpr size_t kHop = kFrame / 2; // Hann frames at half overlap weigh every sample alike
    const std::vector<double> x = Normalised(s);
    const size_t n = x.size();
    if (n == 0) return 0;
    // A frame's worth before and after: silence, or the loop running on.
    auto at = [&](long i) {
        if (loops)
            return x[static_cast<size_t>(((i % static_cast<long>(n)) + static_cast<long>(n)) %
                                         static_cast<long>(n))];
        return i < 0 || i >= static_cast<long>(n) ? 0.0 : x[static_cast<size_t>(i)];
    };
    double high = 0, all = 0;
    std::vector<std::complex<double>> frame(kFrame);
    // First bin at or above hz: 5000 Hz at a rate of 44100 is 232.2, so bin 233.
    const size_t cutoffBin = static_cast<size_t>(std::ceil(hz * kFrame / rate));
    for (long start = -static_cast<long>(kFrame); start < static_cast<long>(n); start += kHop) {
        for (size_t k = 0; k < kFrame; ++k) {
            const double w = 0.5 - 0.5 * std::cos(2 * kPi * static_cast<double>(k) / kFrame);
            frame[k] = at(start + static_cast<long>(k)) * w;
        }
        Fft(frame);
        // Bin 0 is left out, so a constant offset counts neither as high nor in the total.
        for (size_t k = 1; k <= kFrame / 2; ++k) {
            const double e = std::norm(frame[k]);
            all += e;
            if (k >= cutoffBin) high += e;
        }
    }
    return all > 0 ? high / all : 0;
}

std::vector<double> Clicks(const std::vector<int16_t>& s, int rate, Around around) {
    const std::vector<double> x = Normalised(s);
    const size_t n = x.size();
    std::vector<double> out;
    if (n == 0) return out;
    // The clip with what a listener hears around it: 100 ms of silence, or
    // the whole loop once before and once after.
    const size_t pad = around == Around::Loop ? n : static_cast<size_t>(rate / 10);
    std::vector<double> signal(pad + n + pad, 0.0);
    for (size_t i = 0; i < signal.size(); ++i) {
        if (i >= pad && i < pad + n)
            signal[i] = x[i - pad];
        else if (around == Around::Loop)
            signal[i] = x[(i + n - pad % n) % n];
    }
    // Fourth-order Butterworth high-pass at 5 kHz: two sections.
    HighPass first(5000, 0.5412, rate), second(5000, 1.3066, rate);
    // With this, the energy of a stretch is one subtraction, whatever its length.
    std::vector<double> sum(signal.size() + 1, 0.0); // running sum of the filtered energy
    for (size_t i = 0; i < signal.size(); ++i) {
        const double y = second(first(signal[i]));
        sum[i + 1] = sum[i] + y * y;
    }
    // Whole samples, rounded down: 88, 11 and 882 at 44100 Hz. The rate must be at least 4000, or
    // hop becomes 0 and the scan cannot advance.
    const auto frame = static_cast<size_t>(rate / 500); // 2 ms
    const auto hop = static_cast<size_t>(rate / 4000);  // 0.25 ms
    const auto ahead = static_cast<size_t>(rate / 50);  // 20 ms
    auto energy = [&](size_t from) { return (sum[from + frame] - sum[from]) / frame; };
    // -50 dB as a mean square, 0.00001.
    const double floor = std::pow(10.0, -50.0 / 10);
    bool any = false;
    double lastClick = 0;
    // Look from just before the clip starts to just after it ends.
    const size_t from = pad > 2 * frame ? pad - 2 * frame : frame;
    const size_t to = std::min(pad + n + 2 * frame, signal.size() - ahead - frame);
    for (size_t p = std::max(from, frame); p < to; p += hop) {
        const double now = energy(p);
        // A click is audible and at least 20 dB above the 2 ms before it. After pure silence the
        // floor alone decides.
        if (now < floor || now < 100 * energy(p - frame)) continue;
        double loudest = 0;
        for (size_t q = p; q < p + ahead; q += frame)
            loudest = std::max(loudest, energy(q));
        // More than 10 dB below the loudest frame of the next 20 ms, this is the foot of a longer
        // rise, not a click.
        if (now < 0.1 * loudest) continue;
        // Seconds from the clip's start; slightly negative when a frame beginning before the clip
        // already takes in its first samples.
        const double t = (static_cast<double>(p) - static_cast<double>(pad)) / rate;
        if (any && t - lastClick < 0.003) continue; // one click, one entry
        out.push_back(t);
        any = true;
        lastClick = t;
    }
    return out;
}

double SeamJump(const std::vector<int16_t>& s, int rate) {
    const size_t n = s.size();
    if (n < 3) return 0;
    auto at = [&](long i) {
        return static_cast<double>(s[static_cast<size_t>(
            ((i % static_cast<long>(n)) + static_cast<long>(n)) % static_cast<long>(n))]);
    };
    // How far sample i strays from the line through the two before it.
    auto stray = [&](long i) { return std::abs(at(i) - 2 * at(i - 1) + at(i - 2)); };
    const long reach = std::max(3L, static_cast<long>(rate / 100));
    double around = 0;
    // Only strays 0 and 1 span the seam, so they are left out of the surroundings, about 10 ms on
    // either side.
    for (long i = -reach; i <= reach; ++i)
        if (i < 0 || i > 1) around = std::max(around, stray(i));
    const double seam = std::max(stray(0), stray(1));
    // Tested first, so a silent clip gives 0 and not the 1e9 that stands for a jump amid perfectly
    // straight surroundings.
    if (seam == 0) return 0;
    return around > 0 ? seam / around : 1e9;
}

double SeamDip(const std::vector<int16_t>& s, int rate) {
    const long n = static_cast<long>(s.size());
    const long window = rate / 10, hop = rate / 100;
    // Two seconds leave room for the reference second, which ends 300 ms before the seam, without
    // it wrapping round.
    if (n < 2 * rate) return 0;
    // The level of the 100 ms starting at sample i, the clip repeated.
    auto level = [&](long i) {
        double sum = 0;
        for (long k = i; k < i + window; ++k) {
            const double v = s[static_cast<size_t>(((k % n) + n) % n)] / 32768.0;
            sum += v * v;
        }
        return std::sqrt(sum / static_cast<double>(window));
    };
    auto quietest = [&](long from, long to) {
        double q = 1e9;
        for (long i = from; i + window <= to; i += hop)
            q = std::min(q, level(i));
        return q;
    };
    const long around = 3 * rate / 10;
    // Quietest is compared with quietest, so gaps the clip has anyway do not count as a dip.
    const double before = quietest(n - around - rate, n - around);
    const double seam = quietest(n - around, n + around);
    if (seam >= before) return 0;
    // In decibels: 0.2 before and 0.1 at the seam give about 6. A fully silent seam gives 200.
    return seam > 0 ? 20 * std::log10(before / seam) : 200;
}

} // namespace zbtest::clip
