#include "tools/synth/note_names.h"

#include <cmath>

namespace zb::synth {

std::optional<double> NoteFrequency(std::string_view name) {
    if (name.size() < 2 || name.size() > 3) return std::nullopt;
    // Semitones above C within an octave, for A to G.
    constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kLetterSemitones[letter - 'A'];
    size_t pos = 1;
    if (name[pos] == '#' || name[pos] == 'b') {
        semitone += name[pos] == '#' ? 1 : -1;
        ++pos;
    }
    if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '9') return std::nullopt;
    const int octave = name[pos] - '0';
    const int midi = 12 * (octave + 1) + semitone; // C4 is MIDI note 60, A4 is 69
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

} // namespace zb::synth
