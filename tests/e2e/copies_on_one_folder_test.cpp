// Two and three copies of the game started at once on one data folder, many
// times: every copy plays its round and writes its preferences without an
// error, and the folder ends with one whole prefs.json and no temporary file.
#include "support/run_game.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(CopiesOnOneFolder, EachPlaysAndWritesWholeFiles) {
    zbtest::TempDir dir("copies");
    for (const int copies : {2, 3}) {
        for (int start = 0; start < 20; ++start) {
            const std::string data = dir / "data";
            std::filesystem::remove_all(data);
            std::string cmd;
            for (int c = 0; c < copies; ++c) {
                const std::string n = std::to_string(c);
                cmd += "('" ZB_GAME_BINARY "' --headless --autoplay --data-dir '" + data +
                       "' >/dev/null 2>'" + dir / ("err" + n) + "'; echo $? >'" +
                       dir / ("status" + n) + "') & ";
            }
            cmd += "wait";
            ASSERT_EQ(std::system(cmd.c_str()), 0);
            const std::string what =
                std::to_string(copies) + " copies, start " + std::to_string(start + 1);
            for (int c = 0; c < copies; ++c) {
                const std::string n = std::to_string(c);
                EXPECT_EQ(zbtest::ReadFile(dir / ("status" + n)), "0\n") << what;
                EXPECT_EQ(zbtest::ReadFile(dir / ("err" + n)), "") << what;
            }
            const auto prefs =
                nlohmann::json::parse(zbtest::ReadFile(data + "/prefs.json"), nullptr, false);
            // The bot answers the consent question: no grown-up, it declines.
            EXPECT_TRUE(prefs.is_object() && prefs.value("ConsentSet", -1) == 0)
                << what << ": " << prefs.dump();
            for (const auto& e : std::filesystem::directory_iterator(data))
                EXPECT_EQ(e.path().filename().string().rfind("prefs.json.", 0), std::string::npos)
                    << what << ": " << e.path();
        }
    }
}

} // namespace
