// The files that describe the game to the desktop agree with the game: the
// man page documents every option and key of --help, the metadata carry the
// game's version, and the menu entry, icon and metadata use one id.
#include "app/options.h"
#include "support/run_game.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace {

const std::string kDist = ZB_SOURCE_DIR "/dist/";

// The man page as a reader sees it: no font changes, "\-" is "-".
std::string ManText() {
    std::string man = zbtest::ReadFile(kDist + "zunderbay.6");
    man = std::regex_replace(man, std::regex(R"(\\f[BIRP])"), "");
    return std::regex_replace(man, std::regex(R"(\\-)"), "-");
}

// Options and keys as --help lists them: the first column of each entry.
std::set<std::string> HelpEntries() {
    std::set<std::string> out;
    std::istringstream help(app::HelpText());
    std::string line;
    bool keys = false;
    const std::regex option(R"(-{1,2}[a-z-]+)");
    while (std::getline(help, line)) {
        if (line == "Keys:") keys = true;
        if (line.empty()) keys = false;
        std::smatch m;
        if (line.rfind("  -", 0) == 0) {
            for (std::sregex_iterator it(line.begin(), line.end(), option);
                 it != std::sregex_iterator(); ++it) {
                if (it->position() > 24) break; // the description column
                out.insert(it->str());
            }
        } else if (keys && std::regex_match(line, m, std::regex(R"(  (\S+(, \S+)*)\s{2,}.*)"))) {
            std::istringstream names(m[1].str());
            std::string name;
            while (std::getline(names, name, ','))
                out.insert(name.substr(name.find_first_not_of(' ')));
        }
    }
    return out;
}

TEST(ManPage, DocumentsEveryOptionAndKeyOfHelp) {
    const std::string man = ManText();
    const std::set<std::string> entries = HelpEntries();
    for (const char* expected :
         {"--headless", "--fullscreen", "--window", "-h", "Escape", "F11", "Alt+Enter"})
        EXPECT_TRUE(entries.count(expected)) << "--help lists " << expected;
    for (const std::string& entry : entries) {
        std::regex word("(^|[^a-zA-Z-])" +
                        std::regex_replace(entry, std::regex(R"([+])"), R"(\+)") +
                        "($|[^a-zA-Z-])");
        EXPECT_TRUE(std::regex_search(man, word)) << "zunderbay.6 does not mention " << entry;
    }
}

TEST(DesktopMetadata, OneIdAndTheGamesVersionEverywhere) {
    const std::string desktop = zbtest::ReadFile(kDist + "io.github.zunderbay.Zunderbay.desktop");
    std::smatch icon;
    ASSERT_TRUE(std::regex_search(desktop, icon, std::regex("\nIcon=(\\S+)")));
    const std::string id = icon[1];
    EXPECT_EQ(id, "io.github.zunderbay.Zunderbay");

    const std::string meta = zbtest::ReadFile(kDist + id + ".metainfo.xml");
    EXPECT_NE(meta.find("<id>" + id + "</id>"), std::string::npos);
    EXPECT_NE(meta.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"),
              std::string::npos);

    // The newest release comes first; it is the version this build makes.
    std::smatch release;
    ASSERT_TRUE(std::regex_search(meta, release, std::regex("<release version=\"([^\"]+)\"")));
    EXPECT_EQ(release[1], ZB_VERSION) << "add a <release> for this version to the metadata";
    EXPECT_NE(ManText().find("\"zunderbay " ZB_VERSION "\""), std::string::npos)
        << "the man page's .TH line names another version than " ZB_VERSION;
}

} // namespace
