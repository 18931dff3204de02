#pragma once
// Ogg Vorbis files: just enough of the stream to know how long a clip plays,
// without decoding it. The sample rate comes from the Vorbis identification
// header on the first page, the number of samples from the granule position
// of the stream's last complete page.
#include <optional>
#include <string>

namespace zb {

struct OggInfo {
    int sampleRate = 0;
    int channels = 0;
    long long samples = 0;
    double seconds = 0;
    // The stream's end-of-stream page was found; false for a cut-off file,
    // whose length is then what its complete pages hold, as a decoder plays it.
    bool complete = false;
};

// Any file that is not an Ogg Vorbis stream with audio (wrong magic, a first
// page that is not a Vorbis identification header, a bad checksum on the
// first page, no complete page with a sample position) gives nullopt and,
// when asked, the reason. Reads the first page and the tail of the file only.
std::optional<OggInfo> ReadOggInfo(const std::string& path, std::string* error = nullptr);

} // namespace zb
