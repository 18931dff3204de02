#pragma once
// RIFF/WAVE files: reading just enough of the header to know how long a clip
// plays, and writing the 16-bit mono PCM files our sound tool produces.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace zb {

struct WavInfo {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    double seconds = 0;
};

// Reads the header of a WAVE file. Any file that is not a well-formed PCM or
// float WAVE (truncated, wrong magic, chunks running past the end, zero
// channels or rate, no data) gives nullopt and, when asked, the reason.
// Only the chunk headers and the format chunk are read, never the samples.
std::optional<WavInfo> ReadWavInfo(const std::string& path, std::string* error = nullptr);
// The same for a stream that holds the file's bytes; `name` is used in errors.
std::optional<WavInfo> ReadWavInfo(std::istream& in, const std::string& name,
                                   std::string* error = nullptr);

// Writes 16-bit mono PCM. The file is written beside the target and renamed
// over it, so a failed write never leaves a half file that looks up to date.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate,
              std::string* error = nullptr);

} // namespace zb
