// Preferences survive a restart, and a corrupt file is logged and treated as
// empty, never a crash.
#include "platform/services/log.h"
#include "platform/services/prefs.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

struct PrefsFile : ::testing::Test {
    PrefsFile() {
        dir = fs::temp_directory_path() /
              ("zb_prefs_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "prefs.json").string();
    }
    ~PrefsFile() override { fs::remove_all(dir); }
    // The file's inode: a rewrite (write, then rename) gives a new one.
    uintmax_t Inode() const {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<uintmax_t>(st.st_ino) : 0;
    }
    fs::path dir;
    std::string path;
    zb::Log log;
};

TEST_F(PrefsFile, ValuesSurviveARestart) {
    {
        zb::Prefs prefs(log, path);
        EXPECT_FALSE(prefs.HasKey("AdsPopUp"));
        EXPECT_EQ(prefs.GetInt("AdsPopUp"), 0);
        prefs.SetInt("AdsPopUp", 1);
        prefs.SetInt("ConsentSet", 0);
    }
    zb::Prefs again(log, path);
    EXPECT_TRUE(again.HasKey("ConsentSet"));
    EXPECT_EQ(again.GetInt("ConsentSet"), 0);
    EXPECT_EQ(again.GetInt("AdsPopUp"), 1);
    EXPECT_FALSE(fs::exists(path + ".tmp")) << "no temporary file is left behind";
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(PrefsFile, OnlyAChangeIsWrittenToTheFile) {
    auto fileId = [&] { return Inode(); };
    zb::Prefs prefs(log, path);
    prefs.SetInt("ConsentSet", 1);
    const auto written = fileId();
    ASSERT_NE(written, 0u);
    std::vector<std::string> told;
    prefs.onChange = [&](const std::string& key, int) { told.push_back(key); };
    prefs.SetInt("ConsentSet", 1); // what the main menu does at every start
    EXPECT_EQ(fileId(), written) << "an unchanged value rewrote the file";
    EXPECT_EQ(told.size(), 1u) << "it is still told, as before";
    prefs.SetInt("ConsentSet", 0);
    EXPECT_NE(fileId(), written);
    zb::Prefs again(log, path);
    EXPECT_EQ(again.GetInt("ConsentSet"), 0);
}

std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(PrefsFile, ACorruptFileIsKeptAsideLoggedAndReplacedOnTheNextChange) {
    for (const char* junk :
         {"{\"AdsPopUp\": 1, \"ConsentSet\": 0", "[1, 2]", "\x01\x02garbage", ""}) {
        SCOPED_TRACE(junk);
        std::ofstream(path, std::ios::binary) << junk;
        log.Clear();
        zb::Prefs prefs(log, path);
        EXPECT_FALSE(prefs.HasKey("AdsPopUp"));
        ASSERT_EQ(log.ErrorCount(), 1);
        EXPECT_NE(log.lines()[0].text.find(path + " is corrupt"), std::string::npos);
        EXPECT_NE(log.lines()[0].text.find(path + ".corrupt"), std::string::npos);
        EXPECT_EQ(Read(path + ".corrupt"), junk) << "the newest broken copy, byte for byte";
        prefs.SetInt("IsWeRated", 1);
        auto doc = nlohmann::json::parse(Read(path), nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "the rewrite is a whole, valid file";
        EXPECT_EQ(doc["IsWeRated"], 1);
    }
}

TEST_F(PrefsFile, BadValuesAreSkippedAndAnUnwritableFolderIsLogged) {
    std::ofstream(path) << R"({"good": 3, "text": "x", "huge": 99999999999})";
    zb::Prefs prefs(log, path);
    EXPECT_EQ(prefs.GetInt("good"), 3);
    EXPECT_FALSE(prefs.HasKey("text"));
    EXPECT_FALSE(prefs.HasKey("huge"));
    EXPECT_EQ(log.ErrorCount(), 2);

    // A folder that vanished under the game (even root cannot write there).
    zb::Prefs lost(log, (dir / "gone" / "prefs.json").string());
    log.Clear();
    lost.SetInt("good", 4);
    EXPECT_EQ(lost.GetInt("good"), 4) << "the value is kept for this run";
    EXPECT_EQ(log.ErrorCount(), 1);
}

} // namespace
