// A link planted in the data folder under the name of a file the game writes
// (prefs.json, analytics.jsonl) is refused: the game plays a whole round,
// keeps that file's data in memory only, and leaves the link's target as it
// was.
#include "support/run_game.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(DataFolder, APlantedLinkIsRefusedAndTheGamePlaysOn) {
    for (const char* file : {"prefs.json", "analytics.jsonl"}) {
        zbtest::TempDir dir(std::string("links_") + file);
        std::filesystem::create_directories(dir / "data");
        const std::string outside = dir / "outside.txt";
        std::ofstream(outside) << "{\"AdsPopUp\": 1}\n";
        std::filesystem::create_symlink(outside, dir / ("data/" + std::string(file)));
        const std::string trace = dir / "trace.jsonl";
        ASSERT_EQ(zbtest::RunGame({"--headless", "--autoplay", "--data-dir", dir / "data",
                                   "--trace", trace, "--max-seconds", "600"},
                                  dir / "out.txt"),
                  0)
            << file << ": " << zbtest::ReadFile(dir / "out.txt");
        int errors = 0, scenes = 0;
        for (const auto& line : zbtest::ReadJsonLines(trace)) {
            if (line["kind"] == "scene" && line["index"] == 3) ++scenes;
            if (line["kind"] != "log" || line["level"] != "error") continue;
            ++errors;
            EXPECT_NE(line["text"].get<std::string>().find(file), std::string::npos)
                << line["text"];
        }
        EXPECT_EQ(errors, 1) << file << ": one line says why";
        EXPECT_GE(scenes, 1) << file << ": the round reached the treatment";
        EXPECT_EQ(zbtest::ReadFile(outside), "{\"AdsPopUp\": 1}\n") << file;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / ("data/" + std::string(file)))) << file;
    }
}

} // namespace
