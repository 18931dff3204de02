#pragma once
// The small value syntaxes of a recipe: numbers, times with units, pitches and
// comma lists. Each returns nullopt for text it does not accept; the parser
// adds the file, line and key to the message.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zb::synth {

std::optional<double> ParseNumber(std::string_view text);

// "0.25" or "0.25s" seconds, "250ms" milliseconds, "2b" beats at `tempo`
// beats per minute (0: no tempo yet, so beats are refused).
std::optional<double> ParseTime(std::string_view text, double tempo);

// A frequency in Hz ("440") or a note name ("A4").
std::optional<double> ParseFrequency(std::string_view text);

std::vector<std::string_view> Split(std::string_view text, char separator);

// Splits on spaces and tabs, dropping empty pieces.
std::vector<std::string_view> Words(std::string_view text);

} // namespace zb::synth
