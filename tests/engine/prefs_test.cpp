// Preferences survive a restart, and a corrupt file is logged and treated as
// empty, never a crash.
#include "platform/services/log.h"
#include "platform/services/prefs.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // Temporary files of the game's own writes left in the folder
    // ("prefs.json.XXXXXX"; a planted "prefs.json.tmp" is not one).
    int Temps() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            n += name.rfind("prefs.json.", 0) == 0 && name.size() == 17;
        }
        return n;
    }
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
    EXPECT_EQ(Temps(), 0) << "no temporary file is left behind";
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
    // 2^64-1 used to wrap to -1 when read as a signed number.
    std::ofstream(path) << R"({"good": 3, "text": "x", "huge": 99999999999,
                               "wraps": 18446744073709551615})";
    zb::Prefs prefs(log, path);
    EXPECT_EQ(prefs.GetInt("good"), 3);
    EXPECT_FALSE(prefs.HasKey("text"));
    EXPECT_FALSE(prefs.HasKey("huge"));
    EXPECT_FALSE(prefs.HasKey("wraps")) << prefs.GetInt("wraps");
    EXPECT_EQ(log.ErrorCount(), 3);

    // A folder that vanished under the game (even root cannot write there).
    zb::Prefs lost(log, (dir / "gone" / "prefs.json").string());
    log.Clear();
    lost.SetInt("good", 4);
    EXPECT_EQ(lost.GetInt("good"), 4) << "the value is kept for this run";
    EXPECT_EQ(log.ErrorCount(), 1);
}

// A file the game may not read (left by another account, say) is never
// written over: what a parent answered there waits for a start that can read
// it. Root reads every file, so the game runs as another account then.
TEST_F(PrefsFile, AFileThatCannotBeReadIsNeverWrittenOver) {
    const std::string kStored = "{\"ConsentSet\": 0}\n";
    std::ofstream(path) << kStored;
    ASSERT_EQ(::chmod(path.c_str(), 0200), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        zb::Log childLog;
        zb::Prefs prefs(childLog, path);
        prefs.SetInt("ConsentSet", 1);
        const bool logged =
            childLog.ErrorCount() == 1 &&
            childLog.lines()[0].text.find("preferences are not kept this run") != std::string::npos;
        if (!logged)
            std::fprintf(stderr, "%s\n",
                         childLog.lines().empty() ? "no error line"
                                                  : childLog.lines()[0].text.c_str());
        ::_exit(prefs.GetInt("ConsentSet") == 1 && logged ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "3: could not change account, 4: not one error line, or the value lost for the run";
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), kStored);
    EXPECT_EQ(Temps(), 0);
}

// The game killed (SIGKILL) at a random instant while it writes its
// preferences, a hundred times: prefs.json always parses and holds the value
// before the write in flight or the one after it, never a torn or an older
// file. The writer is the game's own preferences code in a child process,
// changing one value as fast as it can, so most kills land mid-write.
TEST_F(PrefsFile, AKillMidWriteLeavesTheOldValueOrTheNew) {
    {
        zb::Prefs first(log, path);
        first.SetInt("AdsPopUp", 1);
        first.SetInt("Counter", 0);
    }
    std::mt19937 rng(20240611);
    int advanced = 0, staleTemps = 0, seenTemps = 0;
    int last = 0;
    for (int run = 0; run < 100; ++run) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            zb::Log quiet;
            zb::Prefs prefs(quiet, path);
            for (int c = prefs.GetInt("Counter");;)
                prefs.SetInt("Counter", ++c);
        }
        ::usleep(static_cast<useconds_t>(500 + rng() % 20000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run;

        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "run " << run << ": a torn file: '" << text.str() << "'";
        EXPECT_EQ(doc.size(), 2u) << text.str();
        EXPECT_EQ(doc.value("AdsPopUp", 0), 1) << "run " << run << ": " << text.str();
        const int counter = doc.value("Counter", -1);
        ASSERT_GE(counter, last) << "run " << run << ": an older value came back";
        advanced += counter > last;
        staleTemps += Temps() > seenTemps;
        seenTemps = Temps();
        last = counter;
    }
    // The next start reads the last value written, whatever the kill left,
    // and clears the temporary files the kills left once they are old; a
    // young one may be another copy's write in flight and stays.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "prefs.json")
            fs::last_write_time(e.path(),
                                fs::file_time_type::clock::now() - std::chrono::minutes(2));
    std::ofstream(path + ".Ab12Cd") << "{\"Counter\": ";
    zb::Prefs after(log, path);
    EXPECT_EQ(after.GetInt("Counter"), last);
    after.SetInt("Counter", last + 1);
    EXPECT_EQ(Temps(), 1);
    EXPECT_TRUE(fs::exists(path + ".Ab12Cd"));
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_GT(advanced, 50) << "most kills came after some writes";
    std::printf("[durability] 100 kills: the value advanced in %d runs, to %d writes; %d left a "
                "temporary file\n",
                advanced, last, staleTemps);
}

// Two and three copies of the game on one folder, each changing its own
// value as fast as it can while a reader keeps reading prefs.json: no write
// fails, and every read is a whole file that one of the writers wrote.
TEST_F(PrefsFile, CopiesOnOneFolderEachWriteWholeFiles) {
    for (const int copies : {2, 3}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::vector<pid_t> writers;
        for (int c = 0; c < copies; ++c) {
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                zb::Log own;
                zb::Prefs prefs(own, path);
                const std::string key = "Copy" + std::to_string(c);
                for (int i = 1; i <= 300; ++i)
                    prefs.SetInt(key, i);
                ::_exit(own.ErrorCount() == 0 ? 0 : 5);
            }
            writers.push_back(child);
        }
        int reads = 0, torn = 0, failed = 0;
        std::string example;
        for (size_t alive = writers.size(); alive > 0;) {
            std::ifstream in(path);
            if (in) {
                std::stringstream text;
                text << in.rdbuf();
                const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
                ++reads;
                if (!doc.is_object() || doc.empty()) {
                    ++torn;
                    example = text.str();
                }
            }
            for (pid_t& w : writers) {
                int status = 0;
                if (w > 0 && ::waitpid(w, &status, WNOHANG) == w) {
                    failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
                    w = 0;
                    --alive;
                }
            }
        }
        EXPECT_EQ(failed, 0) << copies << " copies: a write failed";
        EXPECT_EQ(torn, 0) << copies << " copies, " << reads << " reads: '" << example << "'";
        EXPECT_GT(reads, 10) << copies << " copies";
        EXPECT_EQ(Temps(), 0) << copies << " copies";
        // The last write wins: a file with one copy's last value in it.
        zb::Prefs after(log, path);
        bool lastOne = false;
        for (int c = 0; c < copies; ++c)
            lastOne |= after.GetInt("Copy" + std::to_string(c)) == 300;
        EXPECT_TRUE(lastOne) << copies << " copies";
    }
    EXPECT_EQ(log.ErrorCount(), 0);
}

// Nothing planted in the data folder makes the game write elsewhere: a link
// or a stale file named like a temporary file is left alone, never followed; a linked (or
// otherwise odd) prefs.json is refused with one error line and the game keeps
// its preferences in memory.
TEST_F(PrefsFile, NothingIsWrittenThroughWhatIsPlantedInTheDataFolder) {
    const std::string outside = (dir / "outside.txt").string();
    const std::string kOutside = "{\"AdsPopUp\": 5}\n";
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool kept;         // the preferences reach prefs.json
        const char* error; // the one error line, if any
    };
    const Case cases[] = {
        {"prefs.json.tmp links outside", [&] { fs::create_symlink(outside, path + ".tmp"); }, true,
         nullptr},
        {"a stale prefs.json.tmp", [&] { std::ofstream(path + ".tmp") << "half a fi"; }, true,
         nullptr},
        {"prefs.json links outside", [&] { fs::create_symlink(outside, path); }, false,
         "is a symbolic link; preferences are not kept this run"},
        {"prefs.json is a folder", [&] { fs::create_directories(path); }, false,
         "is not a regular file; preferences are not kept this run"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(outside) << kOutside;
        c.plant();
        log.Clear();
        {
            zb::Prefs prefs(log, path);
            EXPECT_FALSE(prefs.HasKey("AdsPopUp")) << c.what << ": nothing read through a link";
            prefs.SetInt("IsWeRated", 1);
            prefs.SetInt("ConsentSet", 0);
            EXPECT_EQ(prefs.GetInt("IsWeRated"), 1) << c.what << ": kept for this run";
        }
        std::ifstream in(outside);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), kOutside) << c.what << ": the file outside is untouched";
        if (c.error) {
            ASSERT_EQ(log.ErrorCount(), 1) << c.what;
            EXPECT_NE(log.lines()[0].text.find(c.error), std::string::npos) << log.lines()[0].text;
        } else {
            EXPECT_EQ(log.ErrorCount(), 0) << c.what << ": " << log.lines().front().text;
        }
        zb::Log quiet;
        EXPECT_EQ(zb::Prefs(quiet, path).GetInt("IsWeRated"), c.kept ? 1 : 0) << c.what;
        EXPECT_EQ(Temps(), 0) << c.what;
    }
}

} // namespace
