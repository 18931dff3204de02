// The reader of compiled message catalogues and the choice of language:
// real msgfmt output read back, hostile files refused whole, and locale
// names as systems and browsers write them matched to the game's codes.
#include "platform/text/catalogue.h"
#include "platform/text/language.h"
#include "platform/text/texts.h"
#include "support/helpers.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {

// A little catalogue in msgfmt's format: header, then sorted entries.
std::string Mo(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Mo does not sort: callers list entries in ascending byte order of the originals, with the
    // empty key, whose translation is the header text, first.
    const uint32_t n = static_cast<uint32_t>(entries.size());
    // A 28-byte header, then two tables of n eight-byte entries, originals before translations;
    // the strings follow. With two entries the tables fill bytes 28 to 59 and the first string
    // starts at 60. Header words not set below, such as the revision at byte 4, stay zero.
    std::string out(28 + 16 * n, '\0');
    // Indexes out afresh on each call, because appending strings may move its buffer. The words
    // are written in the host's byte order.
    auto put = [&out](size_t at, uint32_t v) { std::memcpy(&out[at], &v, 4); };
    put(0, 0x950412de);
    put(8, n);
    put(12, 28);
    put(16, 28 + 8 * n);
    for (uint32_t i = 0; i < n; ++i) {
        for (int side = 0; side < 2; ++side) {
            const std::string& s = side ? entries[i].second : entries[i].first;
            // The length leaves out the closing zero, and the offset is the end of out before the
            // string is appended. For the single entry Later/Später, bytes 28 and 32 hold 5 and
            // 44, and bytes 36 and 40 hold 7 (ä takes two bytes in UTF-8) and 50.
            put(28 + 8 * n * side + 8 * i, static_cast<uint32_t>(s.size()));
            put(28 + 8 * n * side + 8 * i + 4, static_cast<uint32_t>(out.size()));
            out += s;
            out += '\0';
        }
    }
    return out;
}

TEST(Catalogue, ReadsTranslationsHeaderAndPlurals) {
    zb::Catalogue c;
    std::string error;
    // The explicit lengths 17 and 12 carry the inner zero that parts singular from plural; built
    // from the bare literals, the strings would end at that zero and the entry would have no
    // plural.
    ASSERT_TRUE(
        c.Parse(Mo({{"", "Language: de\nX-Language-Name: Deutsch\n"},
                    {"Later", "Später"},
                    {std::string("one day\0many days", 17), std::string("ein Tag\0Tage", 12)}}),
                error))
        << error;
    EXPECT_EQ(c.Translate("Later"), "Später");
    EXPECT_EQ(c.Translate("one day"), "ein Tag") << "a plural entry's first form";
    EXPECT_EQ(c.Translate("Rate"), "Rate") << "what it lacks is shown as written";
    EXPECT_EQ(c.HeaderField("X-Language-Name"), "Deutsch");
    EXPECT_EQ(c.HeaderField("Language"), "de");
    // A field's name has to match whole: Lang is only the start of Language, so it finds nothing.
    EXPECT_EQ(c.HeaderField("Lang"), "");
}

TEST(Catalogue, AMalformedFileIsRefusedWhole) {
    const std::string good = Mo({{"Later", "Später"}, {"Rate", "Bewerten"}});
    // Copies the good file and overwrites one 32-bit word, so each such case differs from a valid
    // catalogue in a single field.
    auto with = [&good](size_t at, uint32_t v) {
        std::string bad = good;
        std::memcpy(&bad[at], &v, 4);
        return bad;
    };
    // Bytes 0, 4, 8 and 12 are the magic number, the revision, the entry count and the start of
    // the originals' table; 28 and 32 are the first original's length and offset. The huge values
    // also catch sums that wrap: a table at 0xfffffff0 with two entries ends at 0xfffffff0 + 16,
    // which is 0 in 32 bits and would look in range. Dropping the last byte removes only the zero
    // after Bewerten, whose length still fits.
    const std::map<std::string, std::string> cases = {
        {"empty", ""},
        {"cut inside the header", good.substr(0, 20)},
        {"wrong magic number", with(0, 0x12345678)},
        {"unknown revision", with(4, 0x00020000)},
        {"more entries than bytes", with(8, 0x7fffffff)},
        {"a table beyond the end", with(12, 0xfffffff0)},
        {"a string beyond the end", with(28 + 4, 0xfffffff0)},
        {"a string too long", with(28, 0x7fffffff)},
        {"a string without its zero", good.substr(0, good.size() - 1)},
        {"larger than a catalogue", std::string(zb::Catalogue::kMaxBytes + 1, '\0')},
    };
    for (const auto& [name, bytes] : cases) {
        zb::Catalogue c;
        std::string error;
        EXPECT_FALSE(c.Parse(bytes, error)) << name;
        EXPECT_NE(error.find("not a message catalogue"), std::string::npos)
            << name << ": " << error;
        // A refused file leaves no entries behind, not even those read before the fault was met.
        EXPECT_TRUE(c.empty()) << name;
    }
}

TEST(Catalogue, OnlyARegularFileIsRead) {
    zbtest::TempDir dir("catalogue_files");
    std::string error;
    zb::Catalogue c;
    EXPECT_FALSE(c.Load(dir / "none.mo", error));
    EXPECT_FALSE(c.Load(dir.path.string(), error)) << "a folder";
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // plain open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo.mo").c_str(), 0600), 0);
    EXPECT_FALSE(c.Load(dir / "fifo.mo", error)) << "a FIFO neither hangs nor is read";
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // Load reads them.
    std::ofstream(dir / "de.mo", std::ios::binary) << Mo({{"Later", "Später"}});
    ASSERT_TRUE(c.Load(dir / "de.mo", error)) << error;
    EXPECT_EQ(c.Translate("Later"), "Später");

    // A language whose catalogue is broken shows English, and says why.
    std::ofstream(dir / "fr.mo", std::ios::binary) << "garbage";
    zb::Texts texts;
    texts.SetFolder(dir.path.string());
    // German is loaded first, so the failure of fr below must also drop a working language: the
    // result is English, not the previous choice.
    EXPECT_TRUE(texts.Use("de"));
    EXPECT_EQ(texts.Translate("Later"), "Später");
    EXPECT_FALSE(texts.Use("fr", &error));
    EXPECT_EQ(texts.language(), "en");
    EXPECT_EQ(texts.Translate("Later"), "Later");
    EXPECT_NE(error.find("fr.mo"), std::string::npos) << error;
}

TEST(Language, LocaleNamesMatchTheOfferedCodes) {
    const std::vector<std::string> offered = {"en", "de", "fr", "pt_BR", "zh_TW", "zh_CN"};
    // Case, the - or _ separator, and any encoding or @ suffix make no difference. A region that
    // is not offered falls back to the same language, so pt_PT gets pt_BR; plain zh fits two codes
    // and gets zh_TW, the one listed first. An empty result means no match.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"de_DE.UTF-8", "de"},   {"de", "de"},       {"de-AT", "de"},    {"fr_CH@euro", "fr"},
        {"pt_BR.utf8", "pt_BR"}, {"pt-BR", "pt_BR"}, {"pt_PT", "pt_BR"}, {"pt", "pt_BR"},
        {"zh-TW", "zh_TW"},      {"zh", "zh_TW"},    {"EN_us", "en"},    {"C", ""},
        {"POSIX", ""},           {"C.UTF-8", ""},    {"xx_YY", ""},      {"", ""},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(zb::MatchLanguage(locale, offered), code) << locale;
}

TEST(Language, TheEnvironmentsOrderOfPreference) {
    const std::vector<std::string> offered = {"en", "de", "fr", "ru"};
    struct Case {
        std::map<std::string, std::string> env;
        const char* picked;
    };
    // LC_ALL beats LC_MESSAGES, which beats LANG. LANGUAGE is a list that goes before LANG: in
    // xx:fr:de the unknown xx is skipped and fr wins. It counts when set alone, but not when LANG
    // is C. With no match the answer is en.
    const std::vector<Case> cases = {
        {{{"LANG", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "ru_RU"}}, "ru"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "xx:fr:de"}}, "fr"},
        {{{"LANGUAGE", "ru"}}, "ru"},
        {{{"LANG", "C"}, {"LANGUAGE", "de"}}, "en"},
        {{{"LANG", "xx_YY.UTF-8"}}, "en"},
        {{}, "en"},
    };
    for (const Case& c : cases) {
        // Behaves as getenv does, with null for an unset variable. The pointers lead into c.env,
        // which outlives the call.
        auto get = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(zb::PickLanguage(zb::LocalesFromEnvironment(get), offered), c.picked)
            << ::testing::PrintToString(c.env);
    }
}

} // namespace
