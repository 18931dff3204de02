#pragma once
// Note names as musicians write them ("A4", "C#5", "Bb3") to equal-tempered
// frequencies, with A4 = 440 Hz and C4 the middle C.
#include <optional>
#include <string_view>

namespace zb::synth {

// nullopt for anything that is not a letter A-G, an optional '#' or 'b', and
// an octave from 0 to 9.
std::optional<double> NoteFrequency(std::string_view name);

} // namespace zb::synth
