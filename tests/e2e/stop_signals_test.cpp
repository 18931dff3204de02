// Every signal that asks the game to end (Ctrl+C, kill, the terminal closing,
// Ctrl+\, the reader of its output gone) ends a run mid-play as a quit
// does: status 0, the quit in the trace's last frame, and the trace, the
// recording and the analytics whole JSON lines.
#include "support/run_game.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <thread>

extern char** environ;

namespace {

// Each line of the file parses; they are returned.
std::vector<nlohmann::json> WholeLines(const std::string& path, const std::string& what) {
    std::ifstream in(path);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line, nullptr, false));
        EXPECT_FALSE(lines.back().is_discarded())
            << what << " line " << lines.size() << ": " << line;
    }
    EXPECT_FALSE(lines.empty()) << what << " is empty";
    return lines;
}

TEST(StopSignals, EachEndsARunAsAQuit) {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        const std::string name = strsignal(sig);
        zbtest::TempDir dir("signal_" + std::to_string(sig));
        const std::string trace = dir / "trace.jsonl", record = dir / "record.jsonl";
        const std::vector<std::string> args = {
            ZB_GAME_BINARY, "--headless", "--autoplay", "--rounds", "1000", "--data-dir",
            dir / "data",   "--trace",    trace,        "--record", record};
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        // Well into play: the trace has grown past its first scenes.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        auto bytes = [](const std::string& path) {
            std::error_code ec;
            const auto n = std::filesystem::file_size(path, ec);
            return ec ? 0 : n;
        };
        while (bytes(trace) < 200000 && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(::kill(pid, sig), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << name << ": killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << name;
        // The quit, then only what quitting undoes in that same last frame
        // (the ads let go), as after the exit pop-up's Yes.
        const std::vector<nlohmann::json> lines = WholeLines(trace, name + ", trace");
        size_t quit = lines.size();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].value("kind", "") == "quit") quit = i;
        ASSERT_LT(quit, lines.size()) << name << ": no quit line";
        for (size_t i = quit; i < lines.size(); ++i)
            EXPECT_TRUE(lines[i]["frame"] == lines[quit]["frame"] &&
                        (i == quit || lines[i]["kind"] == "ad"))
                << name << ": after the quit: " << lines[i].dump();
        WholeLines(dir / "data/analytics.jsonl", name + ", analytics");
        if (bytes(record) > 0) WholeLines(record, name + ", record");
    }
}

} // namespace
