// The WAVE header reader: any bytes give a clip description that makes sense
// or a reason naming the file; and a clip the sound tool writes reads back
// with its rate and length.
#include "fuzz/fuzz_target.h"
#include "platform/audio/wav.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string error;
    auto info = zb::ReadWavInfo(in, "fuzz.wav", &error);
    if (info) {
        ZB_FUZZ_CHECK(info->sampleRate > 0 && info->sampleRate <= 768000, "a plausible rate");
        ZB_FUZZ_CHECK(info->channels > 0 && info->channels <= 64, "a plausible channel count");
        ZB_FUZZ_CHECK(std::isfinite(info->seconds) && info->seconds >= 0, "a real length");
    } else {
        ZB_FUZZ_CHECK(error.rfind("fuzz.wav: ", 0) == 0, "the reason names the file: " + error);
    }

    // The same bytes as samples, at a rate taken from the first two.
    if (size < 2) return 0;
    const int rate = 8000 + (data[0] | (data[1] << 8)) % 40000;
    std::vector<int16_t> samples;
    for (size_t i = 2; i + 1 < size; i += 2)
        samples.push_back(static_cast<int16_t>(data[i] | (data[i + 1] << 8)));
    const std::string path = zbfuzz::ScratchDir() + "/clip.wav";
    ZB_FUZZ_CHECK(zb::WriteWav(path, samples, rate, &error), error);
    auto back = zb::ReadWavInfo(path, &error);
    ZB_FUZZ_CHECK(back.has_value(), "a written clip reads back: " + error);
    ZB_FUZZ_CHECK(back->sampleRate == rate && back->channels == 1 && back->bitsPerSample == 16,
                  "rate, channels and bits read back");
    ZB_FUZZ_CHECK(back->seconds == static_cast<double>(samples.size()) / rate,
                  "the length reads back");
    return 0;
}
