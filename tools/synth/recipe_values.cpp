/*
 * Turns the text pieces of a recipe line into numbers and smaller pieces. Times and plain
 * frequencies both end in ParseNumber, so its strict checks apply to them too, while note names go
 * to NoteFrequency. Split and Words return views into the caller's text, which must outlive them.
 */
#include "tools/synth/recipe_values.h"

#include <cmath>
#include <cstdlib>

#include "tools/synth/note_names.h"

namespace zb::synth {

std::optional<double> ParseNumber(std::string_view text) {
    // The empty check matters: strtod would stop at the end of "" and the test below would accept
    // it as 0.
    if (text.empty() || text.size() > 64) return std::nullopt;
    // strtod wants a terminated string; hex floats, "inf" and "nan" are not
    // recipe numbers, so only digits, sign, point and exponent pass.
    for (char c : text) {
        const bool ok =
            (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!ok) return std::nullopt;
    }
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // Stopping early means leftover text, as in "1-2" or "1e"; the finite test refuses overflow
    // such as "1e999".
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

namespace {

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

std::optional<double> ParseTime(std::string_view text, double tempo) {
    double scale = 1;
    // "ms" has to be tested before "s", or "250ms" would lose only its last letter and "250m"
    // would be refused.
    if (EndsWith(text, "ms")) {
        text.remove_suffix(2);
        scale = 0.001;
    } else if (EndsWith(text, "b")) {
        if (tempo <= 0) return std::nullopt;
        text.remove_suffix(1);
        // At tempo 120 a beat is 60 / 120 = 0.5 s, so "2b" gives 1 second.
        scale = 60.0 / tempo;
    } else if (EndsWith(text, "s")) {
        text.remove_suffix(1);
    }
    const auto value = ParseNumber(text);
    if (!value) return std::nullopt;
    return *value * scale;
}

std::optional<double> ParseFrequency(std::string_view text) {
    // No number starts with a capital A to G, so the first letter settles the choice.
    if (!text.empty() && text[0] >= 'A' && text[0] <= 'G') return NoteFrequency(text);
    return ParseNumber(text);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // Empty pieces are kept: "a,,b" gives three parts and an empty text gives one empty
            // part.
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t')
            ++i;
        // Trailing blanks leave i equal to start, which would otherwise add an empty word.
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

} // namespace zb::synth
