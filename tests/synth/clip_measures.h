#pragma once
// What a listener would notice in a clip, measured on its samples: how loud
// it peaks, how bright it is, and where it clicks.
#include <cstdint>
#include <vector>

namespace zbtest::clip {

// Loudest sample, as a share of full scale.
double Peak(const std::vector<int16_t>& s);

// Share of the clip's energy above `hz`, from the averaged spectrum of
// overlapping windowed frames. A loop's frames run across its seam.
double ShareAbove(const std::vector<int16_t>& s, int rate, double hz, bool loops);

enum class Around {
    Silence, // the clip played once, silence before and after
    Loop,    // the clip repeated: its end runs into its start
};

// Seconds into the clip of each click: a moment where the energy above 5 kHz
// jumps by 20 dB or more within 2 ms, to a level a child hears (above
// -50 dBFS) and near the loudest it gets in the next 20 ms. Attacks shorter
// than about 4 ms, steps cut into a wave and a seam that does not meet show
// up; the edges inside a buzzy wave above a few hundred hertz, bright tones
// and noise that swell in softly do not.
std::vector<double> Clicks(const std::vector<int16_t>& s, int rate, Around around);

// How far the first sample strays from the line the last two samples point
// along, as a multiple of the largest such stray within 10 ms either side
// of the seam. Above 1 the seam is a step that the wave around it never makes.
double SeamJump(const std::vector<int16_t>& s, int rate);

// How far, in dB, the music falls at a loop's seam: the quietest 100 ms from
// 0.3 s before the seam to 0.3 s after it (the clip repeated), against the
// quietest 100 ms of the second before that. 0 when it falls no lower.
double SeamDip(const std::vector<int16_t>& s, int rate);

} // namespace zbtest::clip
