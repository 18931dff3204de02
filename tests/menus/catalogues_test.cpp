// The message catalogues against what the game shows: every English text of
// a label in the scenes, and every one the code marks with N_(), has a
// translation in every language, neither empty nor fuzzy, that the compiled
// catalogue gives back; and the catalogues hold nothing else but the menu
// entry's and the metadata's texts, so no system text (a log line, an
// analytics text, a sound name, a preference key, an object name) can be
// translated by them.
#include "platform/text/catalogue.h"
#include "support/po_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace {

void LabelsOf(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (j.value("type", "") == "Text" && j.value("translate", true) &&
            !j.value("text", "").empty())
            out.insert(j["text"].get<std::string>());
        for (const auto& [k, v] : j.items())
            LabelsOf(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j)
            LabelsOf(v, out);
    }
}

// What a person reads: the scenes' labels and the texts the code marks.
std::set<std::string> ShownTexts() {
    namespace fs = std::filesystem;
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(ZB_CONTENT_DIR "/scenes"))
        if (e.path().extension() == ".json")
            LabelsOf(nlohmann::json::parse(zbtest::ReadFile(e.path().string())), out);
    const std::regex marked(R"re(N_\(("(?:[^"\\]|\\.)*")\))re");
    for (const char* folder : {"ads", "app", "gameplay", "menus", "platform", "services"})
        for (const auto& e :
             fs::recursive_directory_iterator(std::string(ZB_SOURCE_DIR "/") + folder)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string code = zbtest::ReadFile(e.path().string());
            for (std::sregex_iterator m(code.begin(), code.end(), marked), end; m != end; ++m)
                out.insert(nlohmann::json::parse((*m)[1].str()).get<std::string>());
        }
    return out;
}

TEST(Catalogues, EveryShownTextIsTranslatedInEveryLanguage) {
    const std::set<std::string> shown = ShownTexts();
    ASSERT_TRUE(shown.count("Parents' corner") && shown.count("Reward in %d"))
        << "labels and marked texts are both found";
    // The metadata's paragraphs wrap over lines: compared with single spaces.
    const std::string dist = std::regex_replace(
        zbtest::ReadFile(ZB_SOURCE_DIR "/dist/io.github.zunderbay.Zunderbay.desktop") +
            zbtest::ReadFile(ZB_SOURCE_DIR "/dist/io.github.zunderbay.Zunderbay.metainfo.xml"),
        std::regex(R"(\s+)"), " ");
    const std::vector<std::string> languages = zbtest::Linguas();
    ASSERT_FALSE(languages.empty());
    for (const std::string& code : languages) {
        const std::vector<zbtest::PoEntry> po = zbtest::ReadPo(ZB_SOURCE_DIR "/po/" + code + ".po");
        zb::Catalogue compiled;
        std::string error;
        ASSERT_TRUE(compiled.Load(ZB_LOCALE_DIR "/" + code + ".mo", error)) << error;
        std::set<std::string> ids;
        for (const zbtest::PoEntry& e : po) {
            ids.insert(e.id);
            EXPECT_FALSE(e.fuzzy) << code << ": fuzzy: \"" << e.id << "\"";
            EXPECT_FALSE(e.str.empty()) << code << ": untranslated: \"" << e.id << "\"";
            // Only what a person reads is in a catalogue.
            EXPECT_TRUE(shown.count(e.id) || dist.find(e.id) != std::string::npos)
                << code << ": \"" << e.id << "\" is shown nowhere";
            if (e.id.find("%d") != std::string::npos) {
                EXPECT_NE(e.str.find("%d"), std::string::npos) << code << ": " << e.id;
            }
            if (shown.count(e.id)) {
                EXPECT_EQ(std::count(e.id.begin(), e.id.end(), '\n'),
                          std::count(e.str.begin(), e.str.end(), '\n'))
                    << code << ": the lines of \"" << e.id << "\" are the layout's";
            }
        }
        for (const std::string& id : shown) {
            EXPECT_TRUE(ids.count(id)) << code << ".po lacks \"" << id << "\"";
            EXPECT_TRUE(compiled.Find(id)) << code << ".mo does not translate \"" << id << "\"";
        }
        EXPECT_FALSE(compiled.HeaderField("X-Language-Name").empty()) << code;
    }
}

// The check above catches a fuzzy or missing entry: shown with a catalogue
// made to have both faults.
TEST(Catalogues, TheCheckSeesFuzzyAndMissingEntries) {
    zbtest::TempDir dir("po_faults");
    {
        std::ofstream po(dir / "xx.po");
        po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
              "#, fuzzy\nmsgid \"Rate\"\nmsgstr \"Bewerten\"\n\n"
              "msgid \"Later\"\nmsgstr \"\"\n\n"
              "msgid \"Two\\n\"\n\"lines\"\nmsgstr \"Zwei\\nZeilen\"\n";
    }
    const std::vector<zbtest::PoEntry> po = zbtest::ReadPo(dir / "xx.po");
    ASSERT_EQ(po.size(), 3u);
    EXPECT_TRUE(po[0].fuzzy);
    EXPECT_TRUE(po[1].str.empty());
    EXPECT_FALSE(po[2].fuzzy);
    EXPECT_EQ(po[2].id, "Two\nlines");
    ASSERT_EQ(std::system(("msgfmt -o '" + dir / "xx.mo" + "' '" + dir / "xx.po" + "'").c_str()),
              0);
    zb::Catalogue c;
    std::string error;
    ASSERT_TRUE(c.Load(dir / "xx.mo", error)) << error;
    EXPECT_FALSE(c.Find("Rate")) << "msgfmt leaves fuzzy entries out";
    EXPECT_FALSE(c.Find("Later"));
    ASSERT_TRUE(c.Find("Two\nlines"));
    EXPECT_EQ(*c.Find("Two\nlines"), "Zwei\nZeilen");
}

} // namespace
