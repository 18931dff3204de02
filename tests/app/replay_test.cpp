// Replay scripts: the canonical line round-trips, and a malformed line is
// named by its number.
#include "app/replay.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(ReplayScript, CanonicalLinesRoundTrip) {
    for (const char* line : {R"({"frame": 12, "type": "down", "x": 680, "y": 384})",
                             R"({"frame": 13, "type": "move", "x": 681.5, "y": 0})",
                             R"({"frame": 14, "type": "up", "x": 0, "y": 767})",
                             R"({"frame": 15, "type": "down", "x": 1360, "y": 768})",
                             R"({"frame": 50, "type": "key_down", "key": "escape"})",
                             R"({"frame": 51, "type": "key_up", "key": "escape"})"}) {
        app::ScriptEvent e;
        std::string error;
        ASSERT_TRUE(app::ParseScriptLine(line, e, error)) << line << ": " << error;
        EXPECT_EQ(app::FormatScriptLine(e), line);
    }
}

TEST(ReplayScript, AMalformedLineIsNamedByNumber) {
    struct Case {
        const char* body;
        const char* mentions;
    };
    const Case cases[] = {
        {"{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2}\nnot json\n",
         ":2: not a JSON object"},
        {"\n{\"frame\": -1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n", ":2: \"frame\""},
        {"{\"frame\": 1, \"type\": \"jump\", \"x\": 1, \"y\": 2}\n", ":1: unknown type \"jump\""},
        {"{\"frame\": 1, \"type\": \"down\", \"x\": \"a\", \"y\": 2}\n", ":1: \"x\" and \"y\""},
        {"{\"frame\": 1, \"type\": \"key_down\", \"key\": \"space\"}\n", ":1: \"key\""},
        {"{\"frame\": 1, \"type\": \"move\", \"x\": 1, \"y\": 2}\n{\"frame\": 2, \"type\": "
         "\"down\", \"x\": 1360.5, \"y\": 2}\n",
         ":2: (1360.5, 2) is off the 1360x768 screen"},
        {"{\"frame\": 1, \"type\": \"up\", \"x\": 5, \"y\": -1}\n", ":1: (5, -1) is off the"},
        {"{\"frame\": 5, \"type\": \"up\", \"x\": 1, \"y\": 2}\n{\"frame\": 4, \"type\": \"up\", "
         "\"x\": 1, \"y\": 2}\n",
         ":2: frame 4 comes after frame 5"},
    };
    auto path = std::filesystem::temp_directory_path() / "zb_replay_bad.jsonl";
    for (const Case& c : cases) {
        std::ofstream(path) << c.body;
        std::vector<app::ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(app::LoadScript(path.string(), events, error)) << c.body;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << "got: " << error;
    }
    std::filesystem::remove(path);
}

} // namespace
