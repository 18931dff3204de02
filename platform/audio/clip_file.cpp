/*
 * Picks the reader for a clip by its first four bytes and passes on the length, or the reason,
 * that the reader gives.
 */
#include "platform/audio/clip_file.h"

#include <cstring>
#include <fstream>

#include "platform/audio/ogg.h"
#include "platform/audio/wav.h"

namespace zb {

std::optional<double> ReadClipSeconds(const std::string& path, std::string* error) {
    char magic[4] = {};
    {
        // The inner scope closes this stream before a reader opens the path again.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            if (error) *error = path + ": cannot open";
            return std::nullopt;
        }
        // In a file under four bytes the rest of magic stays zero, so neither tag matches.
        in.read(magic, 4);
    }
    if (std::memcmp(magic, "OggS", 4) == 0) {
        const auto ogg = ReadOggInfo(path, error);
        if (!ogg) return std::nullopt;
        return ogg->seconds;
    }
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        const auto wav = ReadWavInfo(path, error);
        if (!wav) return std::nullopt;
        return wav->seconds;
    }
    if (error) *error = path + ": neither a WAVE nor an Ogg file";
    return std::nullopt;
}

} // namespace zb
