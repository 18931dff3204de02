// The built-in analytics back end: one JSON line per event, appended and
// flushed on request; a file that cannot be written costs one error line.
#include "platform/sdk/local_analytics.h"
#include "support/helpers.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

struct LocalAnalyticsTest : ::testing::Test {
    zbtest::TempDir dir{"local_analytics"};
    std::vector<std::string> errors;
};

TEST_F(LocalAnalyticsTest, EventsAreAppendedAsJsonLinesAndFlushedOnRequest) {
    const std::string path = dir / "analytics.jsonl";
    {
        zb::LocalAnalytics a(path, false, [this](const std::string& e) { errors.push_back(e); });
        a.clock = [] { return 1700000000.5; };
        EXPECT_FALSE(a.initializeOnStartup());
        a.CustomEvent("GamePlay", {{"GamePlayStartWithLevel", "Puzzle  Started Panda"}});
        a.Flush();
        // Flushed: on disk while the back end is still open.
        const auto lines = zbtest::ReadJsonLines(path);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(
            lines[0].dump(),
            R"({"event":"GamePlay","params":{"GamePlayStartWithLevel":"Puzzle  Started Panda"},"time":1700000000.5})");
    }
    {
        zb::LocalAnalytics a(path, true, nullptr);
        EXPECT_TRUE(a.initializeOnStartup());
        // Texts that would break a naive line format stay one valid line.
        a.CustomEvent("MainMenu", {{"QuitedGame", "say \"bye\"\nnow \xff"}});
        a.Flush();
    }
    const auto lines = zbtest::ReadJsonLines(path);
    ASSERT_EQ(lines.size(), 2u) << "a later run appends";
    EXPECT_EQ(lines[0]["event"], "GamePlay");
    EXPECT_EQ(lines[1]["event"], "MainMenu");
    EXPECT_EQ(lines[1]["params"]["QuitedGame"].get<std::string>().substr(0, 14),
              "say \"bye\"\nnow ");
    EXPECT_TRUE(errors.empty());
}

TEST_F(LocalAnalyticsTest, AnUnwritableFileIsReportedOnceAndTheGameGoesOn) {
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    std::vector<std::string> paths = {dir / "blocker/analytics.jsonl"};
    if (std::filesystem::exists("/dev/full")) paths.push_back("/dev/full"); // a full disk
    for (const std::string& path : paths) {
        errors.clear();
        zb::LocalAnalytics a(path, true, [this](const std::string& e) { errors.push_back(e); });
        for (int i = 0; i < 3; ++i) {
            a.CustomEvent("GamePlay", {{"PauseClicked", std::to_string(i)}});
            a.Flush();
        }
        ASSERT_EQ(errors.size(), 1u) << path;
        EXPECT_NE(errors[0].find(path), std::string::npos) << errors[0];
    }
}

// A link planted in the data folder under the analytics file's name is not
// followed: one error line, nothing written elsewhere, the game goes on.
TEST_F(LocalAnalyticsTest, ALinkedFileIsRefusedNotFollowed) {
    const std::string outside = dir / "outside.txt";
    std::ofstream(outside) << "keep\n";
    std::filesystem::create_symlink(outside, dir / "analytics.jsonl");
    zb::LocalAnalytics a(dir / "analytics.jsonl", true,
                         [this](const std::string& e) { errors.push_back(e); });
    for (int i = 0; i < 3; ++i)
        a.CustomEvent("GamePlay", {{"PauseClicked", std::to_string(i)}});
    a.Flush();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("analytics.jsonl: it is a symbolic link"), std::string::npos)
        << errors[0];
    EXPECT_EQ(zbtest::ReadFile(outside), "keep\n");
}

} // namespace
