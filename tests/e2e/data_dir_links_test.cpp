// A link planted in the data folder under the name of a file the game writes
// (prefs.json, analytics.jsonl) is refused: the game plays a whole round,
// keeps that file's data in memory only, and leaves the link's target as it
// was.
#include "support/run_game.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(DataFolder, APlantedLinkIsRefusedAndTheGamePlaysOn) {
    struct Case {
        const char* file;
        int errorLines; // the refusal, in the trace
    };
    // A refused prefs.json is found before the trace is open, so its line
    // reaches only the in-memory log.
    const Case cases[] = {{"prefs.json", 0}, {"analytics.jsonl", 1}};
    for (const Case& c : cases) {
        zbtest::TempDir dir(std::string("links_") + c.file);
        std::filesystem::create_directories(dir / "data");
        const std::string outside = dir / "outside.txt";
        std::ofstream(outside) << "{\"AdsPopUp\": 1}\n";
        std::filesystem::create_symlink(outside, dir / ("data/" + std::string(c.file)));
        const std::string trace = dir / "trace.jsonl";
        ASSERT_EQ(zbtest::RunGame({"--headless", "--autoplay", "--data-dir", dir / "data",
                                   "--trace", trace, "--max-seconds", "600"},
                                  dir / "out.txt"),
                  0)
            << c.file << ": " << zbtest::ReadFile(dir / "out.txt");
        int errors = 0, scenes = 0;
        for (const auto& line : zbtest::ReadJsonLines(trace)) {
            if (line["kind"] == "scene" && line["index"] == 3) ++scenes;
            if (line["kind"] != "log" || line["level"] != "error") continue;
            ++errors;
            EXPECT_NE(line["text"].get<std::string>().find(c.file), std::string::npos)
                << line["text"];
        }
        EXPECT_EQ(errors, c.errorLines) << c.file;
        EXPECT_GE(scenes, 1) << c.file << ": the round reached the treatment";
        EXPECT_EQ(zbtest::ReadFile(outside), "{\"AdsPopUp\": 1}\n") << c.file;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / ("data/" + std::string(c.file)))) << c.file;
    }
}

} // namespace
