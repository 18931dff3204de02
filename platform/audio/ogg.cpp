#include "platform/audio/ogg.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace zb {
namespace {

constexpr size_t kPageHeader = 27;
constexpr uint8_t kFlagFirst = 0x02;
constexpr uint8_t kFlagLast = 0x04;
constexpr size_t kIdentification = 30; // the Vorbis identification packet
constexpr uint32_t kMaxSampleRate = 768000;
// The tail is searched for the last page this many bytes at a time.
constexpr size_t kScanChunk = 64 * 1024;

// Ogg's CRC-32: polynomial 0x04c11db7, not reflected, starting from 0.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
        table[i] = r;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Le32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t Le64(const unsigned char* p) {
    return static_cast<uint64_t>(Le32(p)) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}

bool Fail(std::string* error, const std::string& path, const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
}

bool ReadAt(std::ifstream& in, uint64_t offset, unsigned char* out, size_t n) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in) return false;
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return in.gcount() == static_cast<std::streamsize>(n);
}

struct Page {
    uint8_t flags = 0;
    uint64_t granule = 0;
    uint32_t serial = 0;
    std::vector<unsigned char> bytes; // header, segment table and body
    size_t bodyOffset = 0;
    std::vector<uint8_t> lacing;
};

// Reads the page that starts at `offset`: it must lie wholly inside the file
// and carry a correct checksum.
bool ReadPage(std::ifstream& in, uint64_t offset, uint64_t fileSize, Page* page) {
    if (offset + kPageHeader > fileSize) return false;
    unsigned char head[kPageHeader];
    if (!ReadAt(in, offset, head, kPageHeader)) return false;
    if (std::memcmp(head, "OggS", 4) != 0 || head[4] != 0) return false;
    const size_t segments = head[26];
    if (offset + kPageHeader + segments > fileSize) return false;
    page->lacing.assign(segments, 0);
    if (segments > 0 && !ReadAt(in, offset + kPageHeader, page->lacing.data(), segments))
        return false;
    size_t body = 0;
    for (uint8_t l : page->lacing)
        body += l;
    const size_t total = kPageHeader + segments + body;
    if (offset + total > fileSize) return false;
    page->bytes.resize(total);
    if (!ReadAt(in, offset, page->bytes.data(), total)) return false;

    const uint32_t stored = Le32(page->bytes.data() + 22);
    uint32_t crc = 0;
    for (size_t i = 0; i < total; ++i) {
        const unsigned char b = (i >= 22 && i < 26) ? 0 : page->bytes[i];
        crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ b) & 0xFF];
    }
    if (crc != stored) return false;

    page->flags = head[5];
    page->granule = Le64(head + 6);
    page->serial = Le32(head + 14);
    page->bodyOffset = kPageHeader + segments;
    return true;
}

} // namespace

std::optional<OggInfo> ReadOggInfo(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, path, "cannot open");
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    const auto end = in.tellg();
    if (end < 0) {
        Fail(error, path, "cannot read");
        return std::nullopt;
    }
    const auto fileSize = static_cast<uint64_t>(end);

    unsigned char magic[4] = {};
    if (fileSize < 4 || !ReadAt(in, 0, magic, 4) || std::memcmp(magic, "OggS", 4) != 0) {
        Fail(error, path, "not an Ogg file");
        return std::nullopt;
    }
    Page first;
    if (!ReadPage(in, 0, fileSize, &first)) {
        Fail(error, path, "the first page is cut off or fails its checksum");
        return std::nullopt;
    }
    // The identification header is alone on the stream's first page.
    const unsigned char* id = first.bytes.data() + first.bodyOffset;
    const size_t idSize = first.bytes.size() - first.bodyOffset;
    if (!(first.flags & kFlagFirst) || idSize < kIdentification || id[0] != 1 ||
        std::memcmp(id + 1, "vorbis", 6) != 0) {
        Fail(error, path, "not a Vorbis stream");
        return std::nullopt;
    }
    OggInfo info;
    const uint32_t version = Le32(id + 7);
    info.channels = id[11];
    const uint32_t rate = Le32(id + 12);
    if (version != 0 || info.channels == 0 || rate == 0 || rate > kMaxSampleRate ||
        (id[29] & 1) == 0) {
        Fail(error, path, "bad Vorbis identification header");
        return std::nullopt;
    }
    info.sampleRate = static_cast<int>(rate);

    // The last complete page of this stream that ends a packet holds the
    // number of samples decoded up to its end. Search backwards from the end
    // of the file, so a cut-off last page is passed over, not trusted.
    const uint64_t firstEnd = first.bytes.size();
    uint64_t windowEnd = fileSize;
    std::vector<unsigned char> window;
    Page page;
    bool found = false;
    while (!found && windowEnd > firstEnd) {
        const uint64_t windowStart =
            windowEnd - std::min<uint64_t>(kScanChunk, windowEnd - firstEnd);
        window.resize(static_cast<size_t>(windowEnd - windowStart));
        if (!ReadAt(in, windowStart, window.data(), window.size())) break;
        for (size_t i = window.size(); i-- > 0 && !found;) {
            if (i + 4 > window.size()) {
                // A capture pattern straddling the window's end was seen in
                // the previous window.
                continue;
            }
            if (std::memcmp(window.data() + i, "OggS", 4) != 0) continue;
            const uint64_t offset = windowStart + i;
            if (!ReadPage(in, offset, fileSize, &page) || page.serial != first.serial) continue;
            if (page.granule == ~uint64_t{0}) continue; // no packet ends on this page
            found = true;
        }
        // Overlap by three bytes so a pattern cut by the window is still seen.
        windowEnd = windowStart + std::min<uint64_t>(3, windowEnd - windowStart);
        if (windowStart == firstEnd) break;
    }
    if (!found || page.granule == 0 || page.granule > (uint64_t{1} << 62)) {
        Fail(error, path, "no complete page of audio");
        return std::nullopt;
    }
    info.samples = static_cast<long long>(page.granule);
    info.seconds = static_cast<double>(info.samples) / info.sampleRate;
    info.complete = (page.flags & kFlagLast) != 0;
    return info;
}

} // namespace zb
