// WAVE headers: what the headless audio back end learns of each clip, and
// what it does with files that are broken or hostile.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/audio/wav.h"
#include "tools/synth/recipe_parser.h"
#include "tools/synth/renderer.h"

namespace zb {
namespace {

using Bytes = std::vector<unsigned char>;

// Gives each test a scratch directory of its own, made before the test body and removed with all
// its files afterwards.
class WavFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests run in parallel out of each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("zb_wav_" + std::string(info->name()) + "_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::string Write(const std::string& name, const Bytes& bytes) const {
        const std::string path = Path(name);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path dir_;
};

// Little-endian, as RIFF wants: 0x1234 goes in as 34 12. Bits above the low 16 are dropped.
void Put16(Bytes& b, uint32_t v) {
    b.push_back(static_cast<unsigned char>(v & 0xFF));
    b.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
}
// The low half goes first, which keeps all four bytes little-endian.
void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Reads exactly four characters, so short names need their space, as in "fmt ".
void PutTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<unsigned char>(tag[i]));
}

// The size field counts the body without the pad byte: a 5-byte body says 5 but takes 8 + 5 + 1 =
// 14 bytes in the file.
Bytes Chunk(const char* id, const Bytes& body, bool pad = true) {
    Bytes b;
    PutTag(b, id);
    Put32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && body.size() % 2 == 1) b.push_back(0);
    return b;
}

// The defaults are plain PCM at 8000 frames of 2 bytes, 16000 bytes a second, so Data(16000) lasts
// 1.0 s. Some cases fill the fields by position, so their order matters.
struct Fmt {
    uint32_t tag = 1;
    uint32_t channels = 1;
    uint32_t rate = 8000;
    uint32_t bits = 16;
    int blockAlign = -1; // -1: the right value
};

Bytes FmtBody(const Fmt& f) {
    Bytes b;
    // One frame in bytes: 2 channels of 8 bits give 2 * 8 / 8 = 2. A forced value also goes into
    // the byte rate below, so the two fields agree with each other even when both are wrong.
    const uint32_t align =
        f.blockAlign >= 0 ? static_cast<uint32_t>(f.blockAlign) : f.channels * f.bits / 8;
    Put16(b, f.tag);
    Put16(b, f.channels);
    Put32(b, f.rate);
    Put32(b, f.rate * align);
    Put16(b, align);
    Put16(b, f.bits);
    return b;
}

// A RIFF/WAVE file of the given chunks, its size field filled in.
Bytes Riff(const std::vector<Bytes>& chunks, const char* form = "WAVE") {
    Bytes body;
    PutTag(body, form);
    for (const auto& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    PutTag(b, "RIFF");
    // Counts the form tag and the chunks but not the 8 bytes before them: a 24-byte format chunk
    // and 16000 bytes of data give 4 + 24 + 8 + 16000 = 16036.
    Put32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes Data(size_t bytes) {
    return Chunk("data", Bytes(bytes, 0));
}

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(WavFiles, AGeneratedClipReadsBackWithItsLength) {
    struct Case {
        const char* recipe;
        int rate;
        double seconds;
    };
    // The first recipe's length of 0.75 overrides its 1 s tone. The second states neither rate nor
    // length: 0.1 start + 0.2 tone + 0.2 release gives 0.5 s, at 44100 Hz.
    const Case cases[] = {
        {"rate 22050\nlength 0.75\ntone wave=noise bandpass=2000 dur=1\n", 22050, 0.75},
        {"tone freq=A4 at=0.1 dur=0.2 release=0.2\n", 44100, 0.5},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto recipe = synth::ParseRecipe(c.recipe, "clip.txt", &error);
        ASSERT_TRUE(recipe) << error;
        const auto samples = synth::Render(*recipe, &error);
        ASSERT_TRUE(samples) << error;
        const std::string path = Path("clip.wav");
        ASSERT_TRUE(WriteWav(path, *samples, recipe->sampleRate, &error)) << error;

        const auto info = ReadWavInfo(path, &error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->sampleRate, c.rate);
        EXPECT_EQ(info->channels, 1);
        EXPECT_EQ(info->bitsPerSample, 16);
        // The recipe's length may be off by one sample from rounding; the header must match the
        // samples really written exactly, as the next check asks.
        EXPECT_NEAR(info->seconds, c.seconds, 1.0 / c.rate) << c.recipe;
        EXPECT_DOUBLE_EQ(info->seconds, static_cast<double>(samples->size()) / c.rate);
    }
}

TEST_F(WavFiles, WrittenSamplesAreLittleEndianAfterA44ByteHeader) {
    // Both ends of the range and a value with two different bytes: swapped byte order would show
    // in 0x1234, and a lost sign in -1 and -32768.
    const std::vector<int16_t> samples = {0, 1, -1, 32767, -32768, 0x1234};
    const std::string path = Path("raw.wav");
    ASSERT_TRUE(WriteWav(path, samples, 44100, nullptr));
    const Bytes bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), 44u + 2 * samples.size());
    const Bytes data(bytes.begin() + 44, bytes.end());
    const Bytes expected = {0x00, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x80, 0x34, 0x12};
    EXPECT_EQ(data, expected);
    // No temporary file may stay beside the finished clip.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(WavFiles, WriteFailuresAreReported) {
    std::string error;
    EXPECT_FALSE(WriteWav(Path("no/such/dir/out.wav"), {0, 1}, 44100, &error));
    EXPECT_NE(error.find("no/such/dir"), std::string::npos) << error;
    EXPECT_FALSE(WriteWav(Path("rate.wav"), {0, 1}, 0, &error));
    EXPECT_NE(error.find("sample rate"), std::string::npos) << error;
    // A refused rate must not leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(Path("rate.wav")));
}

TEST_F(WavFiles, ChunksAreWalkedWhateverComesBetween) {
    Fmt stereo8;
    stereo8.channels = 2;
    stereo8.bits = 8;
    Bytes extended = FmtBody(Fmt{});
    Put16(extended, 0); // cbSize of an 18-byte format chunk
    // Builds the 40-byte extensible format: 16 common bytes, then size 2, valid bits 2, channel
    // mask 4 and a 16-byte sub-format.
    Bytes extensible = FmtBody(Fmt{0xFFFE, 1, 8000, 16});
    Put16(extensible, 22);
    Put16(extensible, 16);
    Put32(extensible, 4);
    Put16(extensible, 1); // sub-format: PCM
    // The rest of the sub-format is left zero, so the case passes only if the reader goes by its
    // first two bytes.
    extensible.insert(extensible.end(), 14, 0);
    Bytes trailing = Riff({Chunk("fmt ", FmtBody(Fmt{})), Data(16000)});
    // Added after Riff filled in its size, so these bytes lie outside the RIFF body.
    trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});

    struct Case {
        const char* name;
        Bytes bytes;
        int channels;
        int bits;
        double seconds;
    };
    // Seconds are whole frames over 8000. Float has 4-byte frames, so 32000 bytes make 1.0 s;
    // 16001 bytes of 2-byte frames make 8000 frames, and the odd byte is ignored. The 5-byte LIST
    // chunk needs its pad skipped or the format chunk is missed, and data ahead of the format
    // means that the length can only be worked out once both are known.
    const Case cases[] = {
        {"plain", Riff({Chunk("fmt ", FmtBody(Fmt{})), Data(16000)}), 1, 16, 1.0},
        {"odd chunk padded before fmt",
         Riff({Chunk("LIST", Bytes(5, 'x')), Chunk("fmt ", FmtBody(Fmt{})), Data(8000)}), 1, 16,
         0.5},
        {"data before fmt", Riff({Data(4000), Chunk("fmt ", FmtBody(Fmt{}))}), 1, 16, 0.25},
        {"stereo 8-bit", Riff({Chunk("fmt ", FmtBody(stereo8)), Data(16000)}), 2, 8, 1.0},
        {"18-byte format", Riff({Chunk("fmt ", extended), Data(16000)}), 1, 16, 1.0},
        {"extensible", Riff({Chunk("fmt ", extensible), Data(16000)}), 1, 16, 1.0},
        {"float", Riff({Chunk("fmt ", FmtBody(Fmt{3, 1, 8000, 32})), Data(32000)}), 1, 32, 1.0},
        {"partial last frame", Riff({Chunk("fmt ", FmtBody(Fmt{})), Data(16001)}), 1, 16, 1.0},
        {"bytes after the RIFF body", trailing, 1, 16, 1.0},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto info = ReadWavInfo(Write("good.wav", c.bytes), &error);
        ASSERT_TRUE(info) << c.name << ": " << error;
        EXPECT_EQ(info->sampleRate, 8000) << c.name;
        EXPECT_EQ(info->channels, c.channels) << c.name;
        EXPECT_EQ(info->bitsPerSample, c.bits) << c.name;
        EXPECT_DOUBLE_EQ(info->seconds, c.seconds) << c.name;
    }
}

TEST_F(WavFiles, BrokenFilesGiveNothingAndSayWhy) {
    const Bytes good = Riff({Chunk("fmt ", FmtBody(Fmt{})), Data(16000)});
    Bytes hugeChunk = Riff({Chunk("fmt ", FmtBody(Fmt{})), Data(0)});
    // The data chunk is empty and last, so the file's final four bytes are its size field. A size
    // this large would wrap if added to an offset in 32 bits.
    hugeChunk[hugeChunk.size() - 4] = 0xFF; // data size 0xFFFFFFFF
    hugeChunk[hugeChunk.size() - 3] = 0xFF;
    hugeChunk[hugeChunk.size() - 2] = 0xFF;
    hugeChunk[hugeChunk.size() - 1] = 0xFF;
    Bytes dataPastEnd = Riff({Chunk("fmt ", FmtBody(Fmt{})), Data(100)});
    // Steps back over the 100 body bytes and the 4 size bytes to the lowest byte of the size.
    dataPastEnd[dataPastEnd.size() - 100 - 4] = 200; // data claims 200 bytes, has 100
    Fmt noChannels;
    noChannels.channels = 0;
    Fmt noRate;
    noRate.rate = 0;
    Fmt badAlign;
    // The right value for mono 16-bit is 2.
    badAlign.blockAlign = 3;
    Fmt oddBits;
    oddBits.bits = 12;
    Fmt adpcm;
    adpcm.tag = 2;
    Fmt manyChannels;
    // The block align still comes out consistent at 2000, so only the channel count can be at
    // fault.
    manyChannels.channels = 1000;

    struct Case {
        const char* name;
        Bytes bytes;
        const char* says;
    };
    // Each case breaks one thing, and `says` is the part of the message that proves it failed for
    // that reason. 11 bytes is one short of the 12-byte RIFF header, and the clip cut to 1000
    // bytes still claims its 16000 bytes of data.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"only the magic", {'R', 'I', 'F', 'F'}, "too short"},
        {"header cut short", Bytes(good.begin(), good.begin() + 11), "too short"},
        {"wrong magic",
         [&] {
             Bytes b = good;
             b[3] = 'X';
             return b;
         }(),
         "not a RIFF"},
        {"not WAVE", Riff({Chunk("fmt ", FmtBody(Fmt{}))}, "AVI "), "not WAVE"},
        {"truncated", Bytes(good.begin(), good.begin() + 1000), "past the end"},
        {"chunk size past the end", dataPastEnd, "'data'"},
        {"chunk size 4 GiB", hugeChunk, "past the end"},
        {"format chunk too short", Riff({Chunk("fmt ", Bytes(8, 0)), Data(16)}), "too short"},
        {"zero channels", Riff({Chunk("fmt ", FmtBody(noChannels)), Data(16)}), "zero channels"},
        {"zero sample rate", Riff({Chunk("fmt ", FmtBody(noRate)), Data(16)}), "zero sample rate"},
        {"block align wrong", Riff({Chunk("fmt ", FmtBody(badAlign)), Data(16)}), "block align"},
        {"12 bits", Riff({Chunk("fmt ", FmtBody(oddBits)), Data(16)}), "bits"},
        {"compressed", Riff({Chunk("fmt ", FmtBody(adpcm)), Data(16)}), "format 2"},
        {"1000 channels", Riff({Chunk("fmt ", FmtBody(manyChannels)), Data(16)}), "channels"},
        {"no data chunk", Riff({Chunk("fmt ", FmtBody(Fmt{}))}), "no data"},
        {"no format chunk", Riff({Data(16)}), "no format"},
        {"two format chunks",
         Riff({Chunk("fmt ", FmtBody(Fmt{})), Chunk("fmt ", FmtBody(Fmt{})), Data(16)}),
         "more than one"},
    };
    for (const auto& c : cases) {
        const std::string path = Write("broken.wav", c.bytes);
        std::string error;
        EXPECT_FALSE(ReadWavInfo(path, &error)) << c.name;
        // The message must name the file as well as the reason.
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
        EXPECT_FALSE(ReadWavInfo(path)) << c.name; // no error text wanted: still safe
    }
}

TEST_F(WavFiles, AMissingFileIsAnError) {
    std::string error;
    EXPECT_FALSE(ReadWavInfo(Path("missing.wav"), &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

} // namespace
} // namespace zb
