// Replay scripts: the canonical line round-trips, and a malformed line is
// named by its number.
#include "app/replay.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

// Formatting the parsed event must give the very same text, spacing and order of fields included,
// with whole numbers written without a decimal point. The points at 0 and at (1360, 768) show that
// the screen's edges count as on it.
TEST(ReplayScript, CanonicalLinesRoundTrip) {
    for (const char* line : {R"({"frame": 12, "type": "down", "x": 680, "y": 384})",
                             R"({"frame": 13, "type": "move", "x": 681.5, "y": 0})",
                             R"({"frame": 14, "type": "up", "x": 0, "y": 767})",
                             R"({"frame": 15, "type": "down", "x": 1360, "y": 768})",
                             R"({"frame": 50, "type": "key_down", "key": "escape"})",
                             R"({"frame": 51, "type": "key_up", "key": "escape"})",
                             R"({"frame": 52, "type": "key_down", "key": "backspace"})",
                             R"({"frame": 53, "type": "key_down", "key": "enter"})",
                             R"({"frame": 54, "type": "key_down", "key": "space"})",
                             R"({"frame": 55, "type": "key_down", "key": "left"})",
                             R"({"frame": 56, "type": "key_down", "key": "right"})",
                             R"({"frame": 57, "type": "key_down", "key": "up"})",
                             R"({"frame": 58, "type": "key_up", "key": "down"})"}) {
        // A new event for each line, so a field the parser failed to set cannot keep the value
        // from the line before.
        app::ScriptEvent e;
        std::string error;
        ASSERT_TRUE(app::ParseScriptLine(line, e, error)) << line << ": " << error;
        EXPECT_EQ(app::FormatScriptLine(e), line);
    }
}

// What --record writes is JSON and reads back as the same float, bit for
// bit: no "inf", no digits cut off (1e30 used to come back ten times
// smaller). Points on the screen read back as the same event.
TEST(ReplayScript, RecordedNumbersReadBackAsTheSameFloat) {
    // Values that are easily lost in decimal text: 0.1f has no exact binary form, 1e-40f is below
    // the smallest normal float, -0.0f has only its sign to lose, and 767.99994f is the last float
    // before 768.
    const float onScreen[] = {
        0.1f,       0.3f,       681.5f,      1e-40f,      -0.0f,
        767.99994f, 1359.9999f, 123.456789f, 3.14159274f, std::numeric_limits<float>::min()};
    // These lie off the 1360x768 screen, so only the number written is checked, not reading the
    // line back as a script.
    const float offScreen[] = {1e30f,
                               -1e30f,
                               1e15f,
                               123456792.f,
                               std::numeric_limits<float>::max(),
                               -std::numeric_limits<float>::max()};
    // A failed ASSERT leaves only this lambda, so the loops below still try the remaining values.
    auto check = [](float v, bool replayable) {
        app::ScriptEvent e;
        e.frame = 3;
        e.event.type = zb::InputEvent::Type::Move;
        e.event.x = v;
        // Keeps y on the 768 high screen whatever x is: -1e30f gives 0 and 1359.9999f gives 767.
        // Since -0.0f is not less than 0, it passes through with its sign.
        e.event.y = v < 0 ? 0.0f : std::fmin(v, 767.0f);
        const std::string line = app::FormatScriptLine(e);
        // With false as the last argument the parser throws nothing: text that is not JSON, such
        // as a bare inf, comes back as a discarded value and fails the next check.
        const auto json = nlohmann::json::parse(line, nullptr, false);
        ASSERT_TRUE(json.is_object()) << line;
        const float written = static_cast<float>(json["x"].get<double>());
        // Bytes are compared because == holds -0.0f and 0.0f to be equal and would miss a lost
        // sign.
        EXPECT_EQ(std::memcmp(&written, &v, sizeof(float)), 0)
            << "wrote " << line << " for " << std::hexfloat << v << ", reads as " << written;
        if (!replayable) return;
        app::ScriptEvent back;
        std::string error;
        ASSERT_TRUE(app::ParseScriptLine(line, back, error)) << line << ": " << error;
        EXPECT_EQ(std::memcmp(&back.event.x, &e.event.x, sizeof(float)), 0) << line;
        EXPECT_EQ(std::memcmp(&back.event.y, &e.event.y, sizeof(float)), 0) << line;
    };
    for (float v : onScreen)
        check(v, true);
    for (float v : offScreen)
        check(v, false);
}

TEST(ReplayScript, AMalformedLineIsNamedByNumber) {
    struct Case {
        const char* body;
        const char* mentions;
    };
    // 1360.5 is just past the edge, and frame 4 after frame 5 goes back in time. 1e39 is more than
    // a float can hold, so it is reported as out of range and not as off the screen. The last
    // frame is the largest unsigned 64-bit number, which would turn into -1 if converted to a
    // signed one.
    const Case cases[] = {
        {"{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2}\nnot json\n",
         ":2: not a JSON object"},
        {"\n{\"frame\": -1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n", ":2: \"frame\""},
        {"{\"frame\": 1, \"type\": \"jump\", \"x\": 1, \"y\": 2}\n", ":1: unknown type \"jump\""},
        {"{\"frame\": 1, \"type\": \"down\", \"x\": \"a\", \"y\": 2}\n", ":1: \"x\" and \"y\""},
        {"{\"frame\": 1, \"type\": \"key_down\", \"key\": \"tab\"}\n", ":1: \"key\""},
        {"{\"frame\": 1, \"type\": \"move\", \"x\": 1, \"y\": 2}\n{\"frame\": 2, \"type\": "
         "\"down\", \"x\": 1360.5, \"y\": 2}\n",
         ":2: (1360.5, 2) is off the 1360x768 screen"},
        {"{\"frame\": 1, \"type\": \"up\", \"x\": 5, \"y\": -1}\n", ":1: (5, -1) is off the"},
        {"{\"frame\": 5, \"type\": \"up\", \"x\": 1, \"y\": 2}\n{\"frame\": 4, \"type\": \"up\", "
         "\"x\": 1, \"y\": 2}\n",
         ":2: frame 4 comes after frame 5"},
        {"\n\n{\"frame\": 1, \"type\": \"down\", \"x\": 1e39, \"y\": 2}\n",
         ":3: \"x\" 1e+39 is out of range"},
        {"{\"frame\": 1, \"type\": \"move\", \"x\": 1, \"y\": -3.5e38}\n",
         ":1: \"y\" -3.5e+38 is out of range"},
        {"{\"frame\": 18446744073709551615, \"type\": \"up\", \"x\": 1, \"y\": 2}\n",
         ":1: \"frame\" must be a whole number"},
    };
    auto path = std::filesystem::temp_directory_path() / "zb_replay_bad.jsonl";
    for (const Case& c : cases) {
        // Opening the stream empties the file, so each body replaces the one before, and the
        // unnamed stream closes it before LoadScript reads it.
        std::ofstream(path) << c.body;
        std::vector<app::ScriptEvent> events;
        std::string error;
        EXPECT_FALSE(app::LoadScript(path.string(), events, error)) << c.body;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << "got: " << error;
    }
    // Reached even when a case fails, since the loop uses EXPECT and never leaves the test early.
    std::filesystem::remove(path);
}

} // namespace
