// Something other than a plain file of a sensible size where the game reads
// one: a FIFO nobody writes, a link to /dev/zero, an 8 GB sparse file, a
// folder. Each run ends within seconds with one error line naming the file
// and what the game does instead, never a hang or an abort.
#include "support/run_game.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

enum class Kind { Fifo, ZeroLink, Sparse, Folder };
const char* Name(Kind k) {
    switch (k) {
    case Kind::Fifo:
        return "a FIFO";
    case Kind::ZeroLink:
        return "a link to /dev/zero";
    case Kind::Sparse:
        return "an 8 GB sparse file";
    case Kind::Folder:
        return "a folder";
    }
    return "";
}

// Puts `kind` at `path`; a sparse file starts with `head`.
void Plant(Kind kind, const fs::path& path, const std::string& head = "") {
    fs::remove_all(path);
    switch (kind) {
    case Kind::Fifo:
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        break;
    case Kind::ZeroLink:
        fs::create_symlink("/dev/zero", path);
        break;
    case Kind::Sparse:
        std::ofstream(path, std::ios::binary) << head;
        fs::resize_file(path, uintmax_t{8} << 30);
        break;
    case Kind::Folder:
        fs::create_directories(path / "inside");
        break;
    }
}

struct GameRun {
    int status;
    std::string err;
};

// The game with a hard limit: a run that hangs is killed and fails.
GameRun Game(const zbtest::TempDir& dir, const std::vector<std::string>& args) {
    std::string cmd = "timeout -s KILL 60 '" ZB_GAME_BINARY "' --data-dir '" + dir / "data" + "'";
    for (const auto& a : args)
        cmd += " '" + a + "'";
    cmd += " >/dev/null 2>'" + dir / "err.txt" + "'";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, zbtest::ReadFile(dir / "err.txt")};
}

const std::vector<std::string> kHeadless = {"--headless", "--max-seconds", "2"};

TEST(HostileFiles, EachEndsQuicklyWithItsErrorAndTheFallback) {
    zbtest::TempDir dir("hostile");
    const fs::path data = dir.path / "data";
    struct Case {
        const char* file;
        Kind kind;
        std::string says; // the error line, after the file's name
        int status = 0;
    };
    const std::string noAnalytics = "; no analytics this run";
    const std::string defaults = "; using defaults";
    const std::string inMemory = "; preferences are not kept this run";
    const Case cases[] = {
        {"analytics.jsonl", Kind::Fifo, ": it is not a regular file" + noAnalytics},
        {"analytics.jsonl", Kind::ZeroLink, ": it is a symbolic link" + noAnalytics},
        {"analytics.jsonl", Kind::Sparse, ": it is larger than 64 MiB" + noAnalytics},
        {"analytics.jsonl", Kind::Folder, ": Is a directory" + noAnalytics},
        {"settings.json", Kind::Fifo, " is not a regular file" + defaults},
        {"settings.json", Kind::ZeroLink, " is not a regular file" + defaults},
        {"settings.json", Kind::Sparse, " is larger than 1 MiB" + defaults},
        {"settings.json", Kind::Folder, " is not a regular file" + defaults},
        {"prefs.json", Kind::Fifo, " is not a regular file" + inMemory},
        {"prefs.json", Kind::ZeroLink, " is a symbolic link" + inMemory},
        {"prefs.json", Kind::Sparse,
         " is corrupt (larger than 1 MiB); kept it as " + (data / "prefs.json.corrupt").string()},
        {"prefs.json", Kind::Folder, " is not a regular file" + inMemory},
        {"replay.jsonl", Kind::Fifo, ": cannot open replay file (it is not a regular file)", 2},
        {"replay.jsonl", Kind::ZeroLink, ": cannot open replay file (it is not a regular file)", 2},
        {"replay.jsonl", Kind::Sparse, ":1: the line is longer than 64 KiB", 2},
        {"replay.jsonl", Kind::Folder, "' is a folder, not a file", 2},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.file) + " is " + Name(c.kind);
        fs::remove_all(data);
        fs::create_directories(data);
        const fs::path path = data / c.file;
        Plant(c.kind, path);
        std::vector<std::string> args = kHeadless;
        if (std::string(c.file) == "replay.jsonl") args.insert(args.end(), {"--replay", path});
        const GameRun run = Game(dir, args);
        EXPECT_EQ(run.status, c.status) << what << ": " << run.err;
        EXPECT_NE(run.err.find(path.string() + c.says), std::string::npos)
            << what << ": expected '" << c.says << "' in: " << run.err;
        if (c.kind == Kind::Sparse && std::string(c.file) == "prefs.json") {
            EXPECT_EQ(fs::file_size(data / "prefs.json.corrupt"), uintmax_t{8} << 30);
            EXPECT_LT(fs::file_size(path), 4096u) << "new preferences were written";
        }
    }
}

// The sprite cache: an entry the first frame needs is replaced; the sprite is
// drawn again and the picture made all the same.
TEST(HostileFiles, ASpriteCacheEntryIsDrawnAgain) {
    zbtest::TempDir dir("hostile_cache");
    const std::vector<std::string> shot = {"--screenshot", dir / "shot.png", "--frame", "3",
                                           "--size",       "680x384"};
    GameRun first = Game(dir, shot);
    ASSERT_EQ(first.status, 0) << first.err;
    const fs::path sprites = dir.path / "data/cache/sprites";
    // The first start draws its privacy notice too; the runs below are later
    // starts, so the entry is taken from what a later start draws.
    fs::remove_all(sprites);
    first = Game(dir, shot);
    ASSERT_EQ(first.status, 0) << first.err;
    fs::path entry;
    for (const auto& e : fs::directory_iterator(sprites))
        if (e.path().filename().string()[0] != '.' && (entry.empty() || e.path() < entry))
            entry = e.path();
    ASSERT_FALSE(entry.empty()) << "the first run kept its sprites";
    const std::string header = zbtest::ReadFile(entry).substr(0, 56);
    struct Case {
        Kind kind;
        const char* says;
    };
    const Case cases[] = {
        {Kind::Fifo, " is not a regular file; the sprite is drawn again"},
        {Kind::ZeroLink, " is a symbolic link; the sprite is drawn again"},
        {Kind::Sparse, " holds 8589934592 bytes where its header gives "},
        {Kind::Folder, " is not a regular file; the sprite is drawn again"},
    };
    for (const Case& c : cases) {
        Plant(c.kind, entry, header);
        fs::remove(dir / "shot.png");
        const GameRun run = Game(dir, shot);
        EXPECT_EQ(run.status, 0) << Name(c.kind) << ": " << run.err;
        EXPECT_NE(run.err.find(entry.string() + c.says), std::string::npos)
            << Name(c.kind) << ": " << run.err;
        EXPECT_TRUE(fs::exists(dir / "shot.png")) << Name(c.kind);
        fs::remove_all(entry);
    }
}

} // namespace
