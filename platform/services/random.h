#pragma once
// Seeded random numbers (xoshiro128**), the same sequence on every platform
// for the same seed, so headless runs repeat exactly.
#include <cstdint>

namespace zb {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t Next();
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is
    // empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [0, 1).
    float Value();
    float Range(float min, float max) { return min + (max - min) * Value(); }

private:
    uint32_t s_[4];
};

// A seed that differs between starts: the system's random device, mixed with
// the clock in case the device is missing.
uint64_t FreshSeed();

} // namespace zb
