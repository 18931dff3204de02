// A whole headless round played by the autoplay bot (menu, selection, one
// treatment, back to the selection), as `zunderbay --headless --autoplay`
// runs it: game time against the wall time it takes, from the session's
// start to its end, and for the game binary run from outside (its process
// start included). Goal: at least 3,000 times faster than real time.
#include "figure.h"

#include "app/autoplay.h"
#include "app/session.h"
#include "platform/time/time.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace zbbench {

namespace {

// One round; its length in game seconds.
double PlayRound(int run) {
    namespace fs = std::filesystem;
    const fs::path data =
        fs::temp_directory_path() / ("zb_engine_limits_round_" + std::to_string(run));
    fs::remove_all(data);
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.content = {ZB_CONTENT_DIR, ZB_SOUNDS_DIR, ZB_LOCALE_DIR};
    o.dataDir = data.string();
    std::string error;
    auto session = app::Session::Create(o, {}, error);
    if (!session) {
        std::fprintf(stderr, "zb_engine_limits: %s\n", error.c_str());
        return 0;
    }
    session->AddDriver(app::MakeAutoplay(o));
    while (session->Frame(1.0 / 60)) {
    }
    session->Finish();
    double seconds = session->world().time().unscaledTime();
    session.reset();
    fs::remove_all(data);
    return seconds;
}

// Where the game binary finds the content, and its command line.
std::string GameEnvironment() {
    return std::string("ZB_CONTENT_DIR='") + ZB_CONTENT_DIR + "' ZB_SOUNDS_DIR='" + ZB_SOUNDS_DIR +
           "'";
}
std::string GameCommand(const std::string& data, const std::string& args) {
    return std::string("'") + ZB_GAME_BINARY + "' " + args + " --data-dir '" + data + "'";
}

// The game binary's whole run, from the outside.
void RunBinary(int run) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("zb_limits_binary_" + std::to_string(run));
    fs::remove_all(data);
    const std::string cmd = GameEnvironment() + " " +
                            GameCommand(data.string(), "--headless --autoplay") +
                            " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0)
        std::fprintf(stderr, "zb_engine_limits: %s failed\n", cmd.c_str());
    fs::remove_all(data);
}

void Measure(Meter& m) {
    int run = 0;
    double gameSeconds = 0;
    m.Region("round", 1, 7, [&] { gameSeconds = PlayRound(run++); });
    m.Note("game seconds", gameSeconds);
    if (m.mode() != Meter::Mode::Time) return;
    m.Region("binary", 1, 7, [&] { RunBinary(run++); });
    // What the process costs before and after the game itself: loading
    // its libraries and starting them, as `--version` does and no more.
    const std::string data =
        (std::filesystem::temp_directory_path() / "zb_limits_binary_counted").string();
    m.CountProgram("binary", GameEnvironment(), GameCommand(data, "--headless --autoplay"));
    m.CountProgram("start-up", GameEnvironment(), GameCommand(data, "--version"));
    std::filesystem::remove_all(data);
}

std::string Report(const Meter& m) {
    const double game = m.NoteOf("game seconds"), wall = m.Seconds("round");
    const double speed = wall > 0 ? game / wall : 0;
    std::string line = "a headless round: " + Grouped(game, 1) + " s of game time in " +
                       Grouped(wall * 1e3, 1) + " ms (median of 7), " + Grouped(speed) +
                       "x real time";
    if (auto i = m.Instructions("round"))
        line += " [" + Grouped(*i / 1e6, 1) + " M instructions, " + Grouped(*i / (game * 60), 0) +
                " a frame]";
    const double binary = m.Seconds("binary");
    const double outside = binary > 0 ? game / binary : 0;
    line += "; the game binary from outside: " + Grouped(binary * 1e3, 1) + " ms, " +
            Grouped(outside) + "x";
    auto whole = m.Instructions("binary"), start = m.Instructions("start-up");
    if (whole && start)
        line += " [" + Grouped(*whole / 1e6, 1) + " M instructions, of which " +
                Grouped(*start / 1e6, 1) +
                " M load and start its libraries, as `zunderbay --version` does]";
    line += "; goal >= 3,000x: " + std::string(Verdict(speed >= 3000 && outside >= 3000));
    return line;
}

} // namespace

extern const Figure kHeadlessRound{"headless-round", true, &Measure, &Report};

} // namespace zbbench
