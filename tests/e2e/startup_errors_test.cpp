// What goes wrong while the game starts is seen: on stderr and in the trace,
// once each. A broken preferences file is kept aside and nothing of it turns
// into consent. Information lines stay off the console unless asked for.
#include "support/run_game.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

using nlohmann::json;

// A status of -1 means that the shell did not exit normally, which no exit code can be mistaken
// for.
struct Output {
    int status = -1;
    std::string out, err;
    std::vector<json> trace;
};

// One headless run with stdout and stderr kept apart.
Output StartGame(const zbtest::TempDir& dir, const std::vector<std::string>& extra = {}) {
    // The / that joins a path binds tighter than +, so each path is complete before it is quoted.
    // The single quotes keep spaces in paths intact, but a path or extra argument must not itself
    // hold a single quote.
    std::string cmd = "'" ZB_GAME_BINARY "' --headless --max-seconds 3 --data-dir '" +
                      dir / "data" + "' --trace '" + dir / "trace.jsonl" + "'";
    for (const auto& a : extra)
        cmd += " '" + a + "'";
    cmd += " >'" + dir / "out.txt" + "' 2>'" + dir / "err.txt" + "'";
    Output o;
    int status = std::system(cmd.c_str());
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = zbtest::ReadFile(dir / "out.txt");
    o.err = zbtest::ReadFile(dir / "err.txt");
    o.trace = zbtest::ReadJsonLines(dir / "trace.jsonl");
    return o;
}

// Empty lines are dropped, so the size of the result counts only lines that say something.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

std::vector<std::string> TraceErrors(const Output& o) {
    std::vector<std::string> out;
    // The kind is tested first because indexing a const json object with a key it lacks is
    // undefined; level and text are read only from log lines.
    for (const auto& l : o.trace)
        if (l["kind"] == "log" && l["level"] == "error") out.push_back(l["text"]);
    return out;
}

TEST(StartupErrors, EachReachesStderrAndTheTraceOnce) {
    // The closing brace is missing, so the text does not parse although both of its values can be
    // read by eye.
    const std::string truncated = R"({"AdsPopUp": 1, "ConsentSet": 0)";
    struct Case {
        const char* name;
        const char* file;
        std::string content;
        const char* mentions;
    };
    const Case cases[] = {
        {"truncated preferences", "prefs.json", truncated, "prefs.json.corrupt"},
        {"settings that are not JSON", "settings.json", "{storeHost: x", "settings.json"},
        {"ad settings out of range", "settings.json", R"({"adFillRate": 5})", "fill rate 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zbtest::TempDir dir("startup");
        // The data folder must exist before the game does, or the broken file could not be put in
        // place for its start.
        std::filesystem::create_directories(dir.path / "data");
        std::ofstream(dir / ("data/" + std::string(c.file)), std::ios::binary) << c.content;
        const Output o = StartGame(dir);
        // A broken file is reported but does not stop the game: the run still ends with 0.
        ASSERT_EQ(o.status, 0) << o.err;
        const auto err = Lines(o.err);
        const auto traced = TraceErrors(o);
        ASSERT_EQ(err.size(), 1u) << o.err;
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_NE(err[0].find(c.mentions), std::string::npos) << err[0];
        // The console line is the trace's text behind "error: ", so the two places cannot drift
        // apart in wording.
        EXPECT_EQ(err[0], "error: " + traced[0]);
        EXPECT_TRUE(o.out.empty()) << "quiet by default: " << o.out;
    }
}

TEST(StartupErrors, ACorruptPreferencesFileIsKeptAndItsNoStaysNo) {
    zbtest::TempDir dir("corrupt_prefs");
    std::filesystem::create_directories(dir.path / "data");
    const std::string truncated = R"({"AdsPopUp": 1, "ConsentSet": 0)";
    std::ofstream(dir / "data/prefs.json", std::ios::binary) << truncated;
    const Output o = StartGame(dir);
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string prefs = dir / "data/prefs.json";
    ASSERT_EQ(TraceErrors(o).size(), 1u);
    EXPECT_NE(TraceErrors(o)[0].find(prefs + " is corrupt"), std::string::npos)
        << "the line names both files: " << TraceErrors(o)[0];
    EXPECT_NE(TraceErrors(o)[0].find(prefs + ".corrupt"), std::string::npos);
    // The copy kept aside must hold the same bytes as the broken file, not a repaired version.
    EXPECT_EQ(zbtest::ReadFile(prefs + ".corrupt"), truncated);
    int loads = 0;
    for (const auto& l : o.trace)
        if (l["kind"] == "ad" && l["op"] == "load") {
            ++loads;
            // The default "" makes a request without the npa flag, which asks for non-personalized
            // ads, fail here instead of throwing.
            EXPECT_EQ(l["extras"].value("npa", ""), "1") << l.dump();
            EXPECT_FALSE(l["gdprConsent"].get<bool>()) << l.dump();
        }
    // Without this count the checks in the loop would also pass on a run that loaded no ads at
    // all.
    EXPECT_EQ(loads, 3);
    // By the end of the run prefs.json is valid JSON again, and the ConsentSet of the broken text
    // has not been carried into it.
    EXPECT_FALSE(json::parse(zbtest::ReadFile(prefs)).contains("ConsentSet"));
}

TEST(StartupErrors, InformationLinesGoToStdoutOnlyWithVerbose) {
    zbtest::TempDir dir("verbose");
    const Output quiet = StartGame(dir);
    EXPECT_TRUE(quiet.out.empty()) << quiet.out;
    bool traced = false;
    for (const auto& l : quiet.trace)
        traced = traced ||
                 (l["kind"] == "log" && l["text"] == "Package Name IS :com.Pebblecrest.zunderbay");
    EXPECT_TRUE(traced) << "the trace keeps them all the same";
    // This run uses the same folder and writes over the first run's output files; that is harmless
    // because StartGame has already read them into quiet.
    const Output verbose = StartGame(dir, {"--verbose"});
    EXPECT_NE(verbose.out.find("Package Name IS :com.Pebblecrest.zunderbay\n"), std::string::npos)
        << verbose.out;
    EXPECT_TRUE(verbose.err.empty()) << verbose.err;
}

TEST(SelfPlay, WithoutADisplayItKeepsAwayFromThePlayersDataFolder) {
    zbtest::TempDir dir("selfplay");
    for (const char* d : {"xdg", "tmp", "home"})
        std::filesystem::create_directories(dir.path / d);
    // With no display variables and no --headless, the game has to find out by itself that it
    // cannot show a window. HOME, XDG_DATA_HOME and TMPDIR all point into the test's folder, so
    // whichever the game picks can be inspected afterwards.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME='" +
                            dir / "home" + "' XDG_DATA_HOME='" + dir / "xdg" + "' TMPDIR='" +
                            dir / "tmp" + "' '" ZB_GAME_BINARY "' --max-seconds 3 >'" +
                            dir / "out.txt" + "' 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    const std::string out = zbtest::ReadFile(dir / "out.txt");
    ASSERT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_FALSE(std::filesystem::exists(dir.path / "xdg" / "zunderbay")) << out;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path / "home")) << out;
    // It says where its data went, and that folder is a fresh one of its own.
    const std::string tmp = dir / "tmp/zunderbay-";
    const size_t at = out.find(tmp);
    ASSERT_NE(at, std::string::npos) << out;
    // The folder's name runs from the match to the next space: with the match at 20 and a space at
    // 50, 30 characters are taken. The message must therefore have a space right after the path,
    // and the path none inside it.
    const std::string used = out.substr(at, out.find(' ', at) - at);
    EXPECT_TRUE(std::filesystem::exists(used + "/prefs.json")) << used;
    EXPECT_FALSE(std::filesystem::exists(used + "/cache")) << "the sprites drawn are gone";
}

} // namespace
