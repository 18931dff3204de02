// Ogg Vorbis clips: the length the headless audio back end gives each one is
// the length its recipe rendered, and cut-off or damaged files give either the
// part a decoder would still play or a clear error, never a wrong length.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/clip_file.h"
#include "platform/audio/ogg.h"
#include "platform/audio/wav.h"
#include "support/run_game.h"

#ifndef ZB_SOUND_PCM_DIR
#error "compile with -DZB_SOUND_PCM_DIR=\"<build>/sounds-pcm\" (CMake: ZB_SOUND_PCM_DIR)"
#endif

namespace zb {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty vector and no error, so callers must check what they
// got.
Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the path so that a call can stand inside the reader's argument. The stream closes on
// return, which flushes the bytes before the reader opens the file; a second call on the same path
// replaces the first clip.
std::string Write(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

struct PageAt {
    size_t offset;
    size_t size;
    // For Vorbis, the count of samples finished by the end of this page, so the last page's value
    // is the length of the clip.
    uint64_t granule;
};

// The pages of a well-formed stream, walked from the front.
std::vector<PageAt> Pages(const Bytes& b) {
    std::vector<PageAt> pages;
    size_t at = 0;
    // Stops at the first place without a whole fixed header or the magic. The segment table and
    // body are not checked against the end, so only intact streams may be passed in.
    while (at + 27 <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0) {
        const size_t segments = b[at + 26];
        // A page is 27 fixed bytes, one length byte per segment, then the segments: one segment of
        // 30 bytes makes 27 + 1 + 30 = 58.
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments; ++i)
            size += b[at + 27 + i];
        uint64_t granule = 0;
        // The field is little-endian at bytes 6 to 13, so it is read from the top byte down: 44 AC
        // 00... gives 0xAC44, 44100.
        for (int i = 7; i >= 0; --i)
            granule = (granule << 8) | b[at + 6 + static_cast<size_t>(i)];
        pages.push_back({at, size, granule});
        at += size;
    }
    return pages;
}

// Puts a correct checksum on the page at `offset` after a test has edited it.
void Reseal(Bytes& b, const PageAt& page) {
    // The checksum covers the whole page with its own field taken as zero, so the old value must
    // be cleared first.
    for (size_t i = 22; i < 26; ++i)
        b[page.offset + i] = 0;
    // Ogg's CRC runs from the high bit down, starts at 0 and has no final inversion; the common
    // zip CRC-32 would give another value.
    uint32_t crc = 0;
    for (size_t i = 0; i < page.size; ++i) {
        crc ^= static_cast<uint32_t>(b[page.offset + i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (size_t i = 0; i < 4; ++i)
        b[page.offset + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
}

TEST(OggClips, EachGameClipReadsBackWithTheLengthItWasRendered) {
    int oggs = 0;
    for (const auto& entry : fs::directory_iterator(ZB_SOUNDS_DIR)) {
        const fs::path clip = entry.path();
        SCOPED_TRACE(clip.filename().string());
        const std::string pcm = std::string(ZB_SOUND_PCM_DIR) + "/" + clip.stem().string() + ".wav";
        std::string error;
        const auto rendered = ReadWavInfo(pcm, &error);
        ASSERT_TRUE(rendered) << error;
        const auto seconds = ReadClipSeconds(clip.string(), &error);
        ASSERT_TRUE(seconds) << error;
        EXPECT_DOUBLE_EQ(*seconds, rendered->seconds);
        // Clips in other formats are held only to the length check above.
        if (clip.extension() != ".ogg") continue;
        ++oggs;
        const auto info = ReadOggInfo(clip.string(), &error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->sampleRate, rendered->sampleRate);
        EXPECT_EQ(info->channels, 1);
        EXPECT_TRUE(info->complete);
        EXPECT_EQ(static_cast<double>(info->samples), rendered->seconds * rendered->sampleRate);
    }
    // Without this the Ogg checks could pass by never running.
    EXPECT_GE(oggs, 2) << "both music tracks are Ogg Vorbis";
}

TEST(OggClips, CutOrDamagedFilesGiveWhatStillPlaysOrAnError) {
    zbtest::TempDir dir("ogg_damaged");
    const Bytes good = ReadAll(ZB_SOUNDS_DIR "/menu_music.ogg");
    const std::vector<PageAt> pages = Pages(good);
    ASSERT_GT(pages.size(), 5u);
    const PageAt& last = pages.back();
    // The cases below cut and damage the file through the last page's offset and size, so that
    // page must end where the file does.
    ASSERT_EQ(last.offset + last.size, good.size()) << "the whole file is pages";
    const uint64_t full = last.granule;
    const uint64_t beforeLast = pages[pages.size() - 2].granule;
    ASSERT_LT(beforeLast, full);
    // The first audio page: the two before it hold the three Vorbis headers.
    size_t firstAudio = 1;
    // Header pages carry granule 0. The loop ends inside the vector because the last granule was
    // just shown to be above beforeLast, hence not 0.
    while (pages[firstAudio].granule == 0)
        ++firstAudio;

    // Each case starts from a fresh copy, so changes never add up and the offsets in `pages` still
    // fit.
    auto edited = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    // The false magic at byte 100 is followed by filler, not a page, so a search that trusts the
    // four letters alone would be misled.
    Bytes junk(70 * 1024, 0x5A); // more than one search window of the tail
    std::memcpy(junk.data() + 100, "OggS", 4);

    struct Playable {
        const char* name;
        Bytes bytes;
        uint64_t samples;
        bool complete;
    };
    // Losing the last page, by a cut or by a flipped bit left without a new checksum, falls back
    // to the granule of the page before it and clears `complete`. Junk after an intact last page
    // changes neither.
    const Playable playable[] = {
        {"whole", good, full, true},
        {"last page cut in half",
         Bytes(good.begin(), good.begin() + static_cast<long>(last.offset + last.size / 2)),
         beforeLast, false},
        {"last page damaged", edited([&](Bytes& b) { b[last.offset + last.size - 1] ^= 0x40; }),
         beforeLast, false},
        {"junk after the end",
         edited([&](Bytes& b) { b.insert(b.end(), junk.begin(), junk.end()); }), full, true},
    };
    for (const auto& c : playable) {
        std::string error;
        const auto info = ReadOggInfo(Write(dir / "clip.ogg", c.bytes), &error);
        ASSERT_TRUE(info) << c.name << ": " << error;
        EXPECT_EQ(static_cast<uint64_t>(info->samples), c.samples) << c.name;
        EXPECT_EQ(info->complete, c.complete) << c.name;
        // The rate is written out here, so the clip used must stay at 44100 Hz.
        EXPECT_DOUBLE_EQ(info->seconds, static_cast<double>(c.samples) / 44100) << c.name;
    }

    struct Broken {
        const char* name;
        Bytes bytes;
        const char* says;
    };
    // Edits without Reseal must fail on the checksum; edits with it must get past the checksum and
    // fail on what the page says.
    const Broken broken[] = {
        {"empty", {}, "not an Ogg file"},
        {"only the magic", {'O', 'g', 'g', 'S'}, "first page"},
        {"first page cut", Bytes(good.begin(), good.begin() + 40), "first page"},
        {"first page damaged", edited([](Bytes& b) { b[40] ^= 1; }), "first page"},
        {"headers only",
         Bytes(good.begin(), good.begin() + static_cast<long>(pages[firstAudio].offset)),
         "no complete page of audio"},
        {"not Vorbis", edited([&](Bytes& b) {
             // Byte 28 is where the packet starts, after 27 header bytes and one segment length;
             // this overwrites the packet type and most of "vorbis".
             std::memcpy(&b[pages[0].offset + 28], "opus!!", 6);
             Reseal(b, pages[0]);
         }),
         "not a Vorbis stream"},
        {"sample rate 0", edited([&](Bytes& b) {
             // The rate lies 12 bytes into the packet: type 1, "vorbis" 6, version 4, channels 1.
             std::memset(&b[pages[0].offset + 28 + 12], 0, 4);
             Reseal(b, pages[0]);
         }),
         "identification header"},
        {"every audio page of another stream", edited([&](Bytes& b) {
             for (size_t p = 1; p < pages.size(); ++p) {
                 // Byte 14 begins the stream's serial number. Page 0 keeps its own, so no later
                 // page belongs to the stream it opened.
                 b[pages[p].offset + 14] ^= 0xFF;
                 Reseal(b, pages[p]);
             }
         }),
         "no complete page of audio"},
    };
    for (const auto& c : broken) {
        const std::string path = Write(dir / "broken.ogg", c.bytes);
        std::string error;
        EXPECT_FALSE(ReadOggInfo(path, &error)) << c.name;
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(ReadClipSeconds(path)) << c.name;
    }
    std::string error;
    EXPECT_FALSE(ReadOggInfo(dir / "missing.ogg", &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    // The name ends in .ogg but the content is text, and the error must speak of both formats.
    EXPECT_FALSE(ReadClipSeconds(Write(dir / "text.ogg", {'h', 'i', '!', '!', '\n'}), &error));
    EXPECT_NE(error.find("neither a WAVE nor an Ogg file"), std::string::npos) << error;
}

} // namespace
} // namespace zb
