// Driving the game from outside: a recorded session reproduces its replay,
// and equal runs give byte-identical traces.
#include "support/run_game.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Events stand in frame order, the last one at frame 201. The recording is compared with this text
// byte for byte, so key order, spacing and the final newline must stay exactly as the recorder
// writes them. A change to the last frame also moves the frame numbers expected in the
// quit-after-replay test.
const char* kScript = R"({"frame": 10, "type": "move", "x": 400, "y": 300}
{"frame": 30, "type": "down", "x": 1000, "y": 600}
{"frame": 31, "type": "move", "x": 900, "y": 550}
{"frame": 60, "type": "up", "x": 700, "y": 400}
{"frame": 90, "type": "key_down", "key": "escape"}
{"frame": 95, "type": "key_up", "key": "escape"}
{"frame": 200, "type": "down", "x": 680, "y": 384}
{"frame": 201, "type": "up", "x": 680, "y": 384}
)";

TEST(HeadlessRuns, RecordReproducesTheReplayAndTracesAreRepeatable) {
    zbtest::TempDir dir("replay");
    // The stream is a temporary, closed at the end of the statement, so the whole script is on
    // disk before the game opens it.
    std::ofstream(dir / "script.jsonl") << kScript;
    for (int scene : {0, 3}) {
        std::vector<std::string> traces;
        for (int run = 0; run < 2; ++run) {
            // Each run has its own data folder, so nothing saved by run 0 can change what run 1
            // does. The record path is shared, and is read back after each run before the next one
            // writes to it.
            zbtest::TempDir data("replay_data" + std::to_string(run));
            std::string trace = dir / ("trace" + std::to_string(run) + ".jsonl");
            std::string record = dir / "record.jsonl";
            ASSERT_EQ(
                zbtest::RunGame({"--headless", "--scene", std::to_string(scene), "--seed", "7",
                                 "--data-dir", data.path.string(), "--replay", dir / "script.jsonl",
                                 "--record", record, "--trace", trace, "--max-seconds", "6"},
                                dir / "log.txt"),
                0)
                << zbtest::ReadFile(dir / "log.txt");
            // Checked for both runs: a recorder that appended to the file would pass run 0 and
            // fail run 1, with the script in it twice.
            EXPECT_EQ(zbtest::ReadFile(record), kScript) << "scene " << scene;
            traces.push_back(zbtest::ReadFile(trace));
        }
        EXPECT_FALSE(traces[0].empty());
        EXPECT_EQ(traces[0], traces[1]) << "scene " << scene;
        // Run 0's trace is enough, as both were just found equal. Its first line must be the scene
        // asked for, which shows that --scene took effect and that the two runs did not merely
        // agree on a wrong one.
        auto lines = zbtest::ReadJsonLines(dir / "trace0.jsonl");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0]["kind"], "scene");
        EXPECT_EQ(lines[0]["index"], scene);
    }
}

TEST(HeadlessRuns, BadCommandLinesAndFilesAreRefused) {
    zbtest::TempDir dir("badcli");
    EXPECT_EQ(zbtest::RunGame({"--frobnicate"}), 2);
    EXPECT_EQ(zbtest::RunGame({"--help"}), 0);
    EXPECT_EQ(zbtest::RunGame({"--version"}), 0);
    // A bad script is a bad argument: refused by its line before the game starts.
    for (const char* script : {"{\"frame\": 1, \"type\": \"down\"}\n",
                               "{\"frame\": 1, \"type\": \"down\", \"x\": 1400, \"y\": 2}\n"}) {
        // The first script has a press without a position; the second has x at 1400, beyond the
        // 1360 px width of the screen.
        std::ofstream(dir / "bad.jsonl") << script;
        EXPECT_EQ(zbtest::RunGame({"--headless", "--data-dir", dir.path.string(), "--replay",
                                   dir / "bad.jsonl", "--trace", dir / "trace.jsonl"},
                                  dir / "log.txt"),
                  2)
            << script;
        EXPECT_NE(zbtest::ReadFile(dir / "log.txt").find("bad.jsonl:1:"), std::string::npos)
            << zbtest::ReadFile(dir / "log.txt");
        EXPECT_FALSE(std::filesystem::exists(dir / "trace.jsonl")) << "nothing started";
    }
}

TEST(HeadlessRuns, QuitAfterReplayEndsTheRunFramesAfterTheLastEvent) {
    zbtest::TempDir dir("quit_after_replay");
    std::ofstream(dir / "script.jsonl") << kScript; // the last event at frame 201
    const std::string trace = dir / "trace.jsonl";
    ASSERT_EQ(zbtest::RunGame({"--headless", "--data-dir", dir / "data", "--replay",
                               dir / "script.jsonl", "--quit-after-replay", "10", "--trace", trace,
                               "--snapshot-at", "211", "--snapshot-at", "212"},
                              dir / "log.txt"),
              0)
        << zbtest::ReadFile(dir / "log.txt");
    std::vector<int> snapshots;
    for (const auto& line : zbtest::ReadTrace(trace, "state"))
        snapshots.push_back(line.frame);
    // The last event is at 201 and the run goes on for 10 more frames: 201 + 10 = 211. The state
    // at frame 0 is in the trace without being asked for.
    EXPECT_EQ(snapshots, (std::vector<int>{0, 211})) << "frame 211 ran, frame 212 did not";
}

} // namespace

namespace {

TEST(HeadlessRuns, TerminationEndsTheRunLikeAQuit) {
    zbtest::TempDir dir("sigterm");
    std::string trace = dir / "trace.jsonl";
    // No --max-seconds is given, so it is the signal sent after one second that should end the
    // run. Without --preserve-status, timeout would return 124 for a command it had to stop; with
    // it, a game that ends by itself gives its own status, and one killed by the signal gives 128
    // + 15 = 143.
    std::string cmd = "timeout --preserve-status -s TERM 1 '" ZB_GAME_BINARY
                      "' --headless --data-dir '" +
                      dir / "data" + "' --trace '" + trace + "' >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    auto lines = zbtest::ReadJsonLines(trace);
    int quits = 0;
    for (const auto& l : lines)
        quits += l["kind"] == "quit";
    EXPECT_EQ(quits, 1) << "the frame finished, then the run ended as on a quit";
}

} // namespace
