// Rate in a real window under a virtual display, with a stand-in xdg-open
// first on PATH: a grown-up passing the parental gate starts it once with the
// store address as its only argument and the game reaps it; a wrong answer
// starts nothing. The main menu's Rate stores no rating either way (only the
// rate-us pop-up's does).
#include "support/run_game.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const char* kStorePage = "https://play.google.com/store/apps/details?id=com.Pebblecrest.zunderbay";

// Taps on a 1360x768 screen, from `frame` on.
struct Taps {
    std::vector<json> events;
    void At(int frame, float x, float y) {
        events.push_back({{"frame", frame}, {"type", "down"}, {"x", x}, {"y", y}});
        events.push_back({{"frame", frame + 2}, {"type", "up"}, {"x", x}, {"y", y}});
    }
    void Write(const std::string& path) const {
        std::ofstream out(path);
        for (const json& e : events)
            out << e.dump() << "\n";
    }
};

// The privacy notice's OK, Decline, then Rate once the 2.4 s intro has
// brought the menu's buttons to life. The window runs --unpaced (1/60 s a
// frame), so frame numbers mean the same game time as in a headless run.
constexpr int kDigitsFrom = 200;
Taps ToTheGate() {
    Taps t;
    t.At(10, 680, 642);
    t.At(20, 880, 534);
    t.At(170, 1280, 684);
    return t;
}

// The gate as a headless run with the same seed and taps meets it: the
// answer, and where each digit key is drawn.
struct Gate {
    int answer = 0;
    std::map<char, std::pair<float, float>> keys;
};

Gate ReadGate(const zbtest::TempDir& dir) {
    ToTheGate().Write(dir / "dry.jsonl");
    EXPECT_EQ(zbtest::RunGame({"--headless", "--data-dir", dir / "dry", "--replay",
                               dir / "dry.jsonl", "--trace", dir / "dry_trace.jsonl",
                               "--max-seconds", "3.2", "--snapshot-at", "180"}),
              0);
    Gate g;
    for (const auto& l : zbtest::ReadJsonLines(dir / "dry_trace.jsonl")) {
        const std::string text = l.value("text", "");
        if (l["kind"] == "log" && text.rfind("Parental gate: ", 0) == 0) {
            std::istringstream in(text.substr(15));
            int a = 0, b = 0;
            std::string times;
            in >> a >> times >> b;
            g.answer = a * b;
        }
        const std::string path = l.value("path", "");
        const std::string prefix = "ParentalGateCanvas/ParentalGate/Keypad/Digit";
        if (l["kind"] == "object" && l["frame"] == 180 && path.rfind(prefix, 0) == 0 &&
            path.size() == prefix.size() + 1) {
            const auto& r = l["rect"];
            g.keys[path.back()] = {(r[0].get<float>() + r[2].get<float>()) / 2,
                                   (r[1].get<float>() + r[3].get<float>()) / 2};
        }
    }
    return g;
}

// "Z" while the process is a zombie, "" once it is gone.
std::string ProcessState(const std::string& pid) {
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string all;
    std::getline(stat, all);
    const size_t close = all.rfind(')');
    return close == std::string::npos || close + 2 >= all.size() ? "" : all.substr(close + 2, 1);
}

TEST(WindowRun, RatePassesTheGateAndTheSystemOpenerRunsOnceAndIsReaped) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it)";
    for (bool pass : {true, false}) {
        SCOPED_TRACE(pass ? "right answer" : "wrong answer");
        zbtest::TempDir dir(pass ? "window_rate" : "window_rate_wrong");
        const Gate gate = ReadGate(dir);
        ASSERT_GE(gate.answer, 10);
        ASSERT_EQ(gate.keys.size(), 10u);

        fs::create_directories(dir.path / "bin");
        const std::string calls = dir / "calls";
        std::ofstream(dir / "bin/xdg-open")
            << "#!/bin/sh\n{ echo \"pid $$ $PPID\"; for a in \"$@\"; do echo \"arg $a\"; "
               "done; } >> '"
            << calls << "'\n";
        fs::permissions(dir.path / "bin/xdg-open", fs::perms::owner_all);

        Taps taps = ToTheGate();
        const std::string typed = std::to_string(pass ? gate.answer : gate.answer % 90 + 10 + 1);
        ASSERT_EQ(typed.size(), 2u);
        int frame = kDigitsFrom;
        for (char c : typed) {
            taps.At(frame, gate.keys.at(c).first, gate.keys.at(c).second);
            frame += 10;
        }
        taps.Write(dir / "taps.jsonl");

        const std::string cmd = "PATH='" + dir / "bin" +
                                "':\"$PATH\" SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 "
                                "1360x768x24' '" ZB_GAME_BINARY "' --data-dir '" +
                                dir / "data" + "' --replay '" + dir / "taps.jsonl" + "' --trace '" +
                                dir / "trace.jsonl" + "' --unpaced --max-seconds 600" +
                                (pass ? "" : " --quit-after-replay 30") + " >'" + dir / "log.txt" +
                                "' 2>&1";
        std::string shell = "/bin/sh", dashC = "-c", line = cmd;
        char* argv[] = {shell.data(), dashC.data(), line.data(), nullptr};
        pid_t game = 0;
        ASSERT_EQ(posix_spawn(&game, "/bin/sh", nullptr, nullptr, argv, environ), 0);

        // The opener must vanish while its parent, the game, still plays: a
        // child left unreaped stays a zombie until the game ends (which
        // collects it on the way out), so the run is ended from here, by
        // SIGTERM, only once that is settled.
        bool sawOpener = false, reapedByGame = false;
        bool running = true;
        for (int i = 0; i < 6000 && running; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::string first;
            std::getline(std::ifstream(calls) >> std::ws, first);
            std::istringstream ids(first);
            std::string tag, openerPid, gamePid;
            ids >> tag >> openerPid >> gamePid;
            if (tag == "pid" && !gamePid.empty() && !sawOpener) {
                sawOpener = true;
                for (int k = 0; k < 500; ++k) {
                    if (ProcessState(openerPid).empty()) {
                        const std::string parent = ProcessState(gamePid);
                        reapedByGame = !parent.empty() && parent != "Z";
                        break;
                    }
                    const std::string parent = ProcessState(gamePid);
                    if (parent.empty() || parent == "Z") break;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                ::kill(std::stoi(gamePid), SIGTERM);
            }
            int st = 0;
            running = ::waitpid(game, &st, WNOHANG) == 0;
        }
        if (pass) {
            EXPECT_TRUE(reapedByGame) << "the opener was left as a zombie";
        }
        if (running) {
            int st = 0;
            ::waitpid(game, &st, 0);
        }
        const std::string log = zbtest::ReadFile(dir / "log.txt");

        std::vector<std::string> args;
        int starts = 0;
        std::ifstream in(calls);
        for (std::string l; std::getline(in, l);) {
            if (l.rfind("pid ", 0) == 0) ++starts;
            if (l.rfind("arg ", 0) == 0) args.push_back(l.substr(4));
        }
        const auto prefs = json::parse(zbtest::ReadFile(dir / "data/prefs.json"), nullptr, false);
        ASSERT_TRUE(prefs.is_object()) << "no preferences written: " << log;
        bool gateLine = false;
        std::string seen;
        for (const auto& l : zbtest::ReadJsonLines(dir / "trace.jsonl")) {
            gateLine =
                gateLine || (l["kind"] == "log" &&
                             l["text"] == (pass ? "Parental gate passed" : "Parental gate failed"));
            if (l["kind"] == "log" && l["text"].get<std::string>().rfind("Parental gate", 0) == 0)
                seen += "frame " + std::to_string(l["frame"].get<int>()) + ": " +
                        l["text"].get<std::string>() + "\n";
        }
        EXPECT_TRUE(gateLine) << "expected the answer " << typed << "; the gate said:\n"
                              << seen << log;
        if (pass) {
            EXPECT_EQ(starts, 1) << log;
            EXPECT_EQ(args, std::vector<std::string>{kStorePage});
        } else {
            EXPECT_EQ(starts, 0) << log;
        }
        EXPECT_FALSE(prefs.contains("IsWeRated"));
    }
}

} // namespace
