/*
 * Works out how long a WAVE file plays from its headers alone, and writes 16-bit mono files.
 * Reading walks the chunks in file order, notes the format and the data size, and checks the
 * format once the walk is over; the samples themselves are not read. Writing builds the whole file
 * in memory and brings it into place through a temporary file and a rename.
 */
#include "platform/audio/wav.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <istream>

namespace zb {
namespace {

// Sample format tags of the format chunk. The extensible one just says that the real tag sits
// further into the chunk.
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// With at most 64 channels of 64 bits, a frame takes at most 512 bytes, which fits the 16-bit
// block align.
constexpr int kMaxChannels = 64;
constexpr uint32_t kMaxSampleRate = 768000;

// Low byte first: the bytes 0x44 0xAC give 0xAC44, which is 44100.
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened to unsigned before its shift, since a top byte of 0x80 or more would not
// fit a signed int when moved up by 24.
uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Returns false so that bool functions can report and leave in one statement. Those returning an
// optional ignore the result and return nullopt themselves.
bool Fail(std::string* error, const std::string& path, const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
}

// Reads exactly n bytes at offset, or nothing; the caller has already checked
// the range against the file size, this guards against short reads too.
bool ReadAt(std::istream& in, uint64_t offset, unsigned char* out, size_t n) {
    // An earlier short read leaves the stream in a failed state, in which the seek would fail too.
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in) return false;
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return in.gcount() == static_cast<std::streamsize>(n);
}

struct Format {
    uint16_t tag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

// Judges the values after ParseFormat has resolved an extensible tag, so just PCM and float can
// pass here.
bool CheckFormat(const Format& f, const std::string& path, std::string* error) {
    if (f.channels == 0) return Fail(error, path, "zero channels");
    if (f.channels > kMaxChannels)
        return Fail(error, path, std::to_string(f.channels) + " channels is too many");
    if (f.sampleRate == 0) return Fail(error, path, "zero sample rate");
    if (f.sampleRate > kMaxSampleRate)
        return Fail(error, path, "sample rate " + std::to_string(f.sampleRate) + " is too high");
    bool bitsOk = false;
    if (f.tag == kFormatPcm)
        bitsOk = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    else if (f.tag == kFormatFloat)
        bitsOk = f.bits == 32 || f.bits == 64;
    else
        return Fail(error, path,
                    "unsupported sample format " + std::to_string(f.tag) + " (not PCM or float)");
    if (!bitsOk)
        return Fail(error, path, std::to_string(f.bits) + " bits per sample is not supported");
    // 16-bit stereo needs 2 * (16 / 8) = 4. Channels and bits are known to be nonzero by now, so a
    // match also keeps the frame count in ReadWavInfo from dividing by zero.
    if (f.blockAlign != f.channels * (f.bits / 8))
        return Fail(error, path,
                    "block align " + std::to_string(f.blockAlign) + " does not match " +
                        std::to_string(f.channels) + " channels of " + std::to_string(f.bits) +
                        " bits");
    return true;
}

// size is the length the chunk declares, while body holds no more than its first 40 bytes. The
// bytes-per-second field at offset 8 is skipped, as nothing here uses it.
bool ParseFormat(const unsigned char* body, uint32_t size, Format* f, const std::string& path,
                 std::string* error) {
    if (size < 16)
        return Fail(error, path, "format chunk of " + std::to_string(size) + " bytes is too short");
    f->tag = Le16(body);
    f->channels = Le16(body + 2);
    f->sampleRate = Le32(body + 4);
    f->blockAlign = Le16(body + 12);
    f->bits = Le16(body + 14);
    if (f->tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (size < 40) return Fail(error, path, "extensible format chunk is too short");
        f->tag = Le16(body + 24);
    }
    return true;
}

} // namespace

std::optional<WavInfo> ReadWavInfo(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, path, "cannot open");
        return std::nullopt;
    }
    return ReadWavInfo(in, path, error);
}

// The stream must be seekable; path serves just to name the source in error messages.
std::optional<WavInfo> ReadWavInfo(std::istream& in, const std::string& path, std::string* error) {
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    // tellg gives -1 when the stream has failed.
    if (end < 0) {
        Fail(error, path, "cannot tell the file size");
        return std::nullopt;
    }
    const auto fileSize = static_cast<uint64_t>(end);

    std::array<unsigned char, 12> riff{};
    if (fileSize < riff.size() || !ReadAt(in, 0, riff.data(), riff.size())) {
        Fail(error, path, "too short for a RIFF header (" + std::to_string(fileSize) + " bytes)");
        return std::nullopt;
    }
    if (std::memcmp(riff.data(), "RIFF", 4) != 0) {
        Fail(error, path, "not a RIFF file");
        return std::nullopt;
    }
    if (std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        Fail(error, path, "RIFF file is not WAVE");
        return std::nullopt;
    }
    // Chunks live inside the RIFF body; trailing bytes after it are ignored.
    const uint64_t riffEnd = 8 + static_cast<uint64_t>(Le32(riff.data() + 4));
    // The RIFF size leaves out its own first 8 bytes: with 1000 bytes of samples WriteWav stores
    // 1036, and the file ends at 1044.
    if (riffEnd > fileSize) {
        Fail(error, path,
             "RIFF size runs past the end of the file (truncated at " + std::to_string(fileSize) +
                 " bytes)");
        return std::nullopt;
    }

    std::optional<Format> format;
    std::optional<uint32_t> dataSize;
    uint64_t pos = 12;
    // Fewer than 8 bytes left over cannot hold a chunk header and end the walk without an error.
    while (pos + 8 <= riffEnd) {
        std::array<unsigned char, 8> header{};
        if (!ReadAt(in, pos, header.data(), header.size())) {
            Fail(error, path, "read error in chunk header");
            return std::nullopt;
        }
        const std::string id(reinterpret_cast<const char*>(header.data()), 4);
        const uint32_t size = Le32(header.data() + 4);
        const uint64_t body = pos + 8;
        // body is 64 bits wide, so a huge declared size cannot wrap round and slip past this
        // check.
        if (body + size > riffEnd) {
            Fail(error, path,
                 "chunk '" + id + "' of " + std::to_string(size) +
                     " bytes runs past the end of the file");
            return std::nullopt;
        }
        if (id == "fmt ") {
            // A second format chunk is an error, whereas a data chunk after the first is passed
            // over like an unknown one.
            if (format) {
                Fail(error, path, "more than one format chunk");
                return std::nullopt;
            }
            std::array<unsigned char, 40> fmt{};
            // A longer chunk is read in part. ParseFormat still gets the declared size, by which
            // it refuses a chunk that is too short.
            const size_t want = size < fmt.size() ? size : fmt.size();
            Format f;
            if (!ReadAt(in, body, fmt.data(), want)) {
                Fail(error, path, "read error in format chunk");
                return std::nullopt;
            }
            if (!ParseFormat(fmt.data(), size, &f, path, error)) return std::nullopt;
            format = f;
        } else if (id == "data" && !dataSize) {
            // The walk goes on from here, so a format chunk may also come after the data.
            dataSize = size;
        }
        // A 5-byte chunk with its body at 20 is followed by one pad byte, so the next header is at
        // 26.
        pos = body + size + (size & 1u); // chunks are padded to even sizes
    }

    if (!format) {
        Fail(error, path, "no format chunk");
        return std::nullopt;
    }
    if (!dataSize) {
        Fail(error, path, "no data chunk");
        return std::nullopt;
    }
    if (!CheckFormat(*format, path, error)) return std::nullopt;

    WavInfo info;
    info.sampleRate = static_cast<int>(format->sampleRate);
    info.channels = format->channels;
    info.bitsPerSample = format->bits;
    const uint32_t frames = *dataSize / format->blockAlign; // a partial last frame never plays
    // For 16-bit stereo at 44100 Hz, 176400 data bytes make 44100 frames, which is one second.
    info.seconds = static_cast<double>(frames) / format->sampleRate;
    return info;
}

namespace {

void Put16(std::vector<unsigned char>& out, uint32_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xFF));
    out.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}

// Low half first, which together with Put16 gives little-endian order.
void Put32(std::vector<unsigned char>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// tag must have at least four characters; its terminating zero is not written.
void PutTag(std::vector<unsigned char>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}

} // namespace

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate,
              std::string* error) {
    if (sampleRate <= 0 || static_cast<uint32_t>(sampleRate) > kMaxSampleRate)
        return Fail(error, path, "bad sample rate " + std::to_string(sampleRate));
    // "WAVE" takes 4 bytes, the format chunk 8 + 16 and the data chunk's header 8. The sum with
    // the samples must fit the 32-bit RIFF size.
    constexpr uint64_t kHeaderAfterRiffSize = 36;
    const uint64_t dataBytes = static_cast<uint64_t>(samples.size()) * 2;
    if (dataBytes + kHeaderAfterRiffSize > 0xFFFFFFFFu)
        return Fail(error, path, "too many samples for one WAVE file");

    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    Put32(bytes, static_cast<uint32_t>(kHeaderAfterRiffSize + dataBytes));
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, kFormatPcm);
    Put16(bytes, 1); // mono
    Put32(bytes, static_cast<uint32_t>(sampleRate));
    Put32(bytes, static_cast<uint32_t>(sampleRate) * 2); // bytes per second
    Put16(bytes, 2);                                     // block align
    Put16(bytes, 16);                                    // bits per sample
    PutTag(bytes, "data");
    Put32(bytes, static_cast<uint32_t>(dataBytes));
    // The cast keeps the bit pattern of negative samples: -2 becomes 0xFFFE and is stored as FE
    // FF.
    for (int16_t s : samples)
        Put16(bytes, static_cast<uint16_t>(s));

    // The temporary file sits beside the target, so a failed write leaves an existing file at path
    // untouched.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return Fail(error, temp, std::string("cannot create: ") + std::strerror(errno));
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so the check has to come after it to catch a
        // full disk.
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            return Fail(error, temp, "write failed");
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        // The reason is taken first, as the remove below may change errno.
        const std::string why = std::strerror(errno);
        std::remove(temp.c_str());
        return Fail(error, path, "cannot replace: " + why);
    }
    return true;
}

} // namespace zb
