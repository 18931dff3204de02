// zunderbay: a dentist game for small children.
#include "app/cache_dir.h"
#include "app/desktop.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/replay.h"
#include "app/session.h"
#include "platform/services/content_paths.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zunderbay: %s\nTry 'zunderbay --help'.\n", parsed.error.c_str());
        return 2;
    }
    app::Options& o = parsed.options;
    if (o.showVersion && !o.showHelp) {
        std::printf("zunderbay %s\n", ZB_VERSION);
        return 0;
    }
    if (!o.replayFile.empty()) {
        // The script is input given on the command line: a bad one is
        // refused as a bad argument is, before anything starts.
        std::vector<app::ScriptEvent> script;
        std::string error;
        if (!app::LoadScript(o.replayFile, script, error)) {
            std::fprintf(stderr, "zunderbay: %s\n", error.c_str());
            return 2;
        }
    }
    std::string error;
    const bool found = zb::FindContent(zb::DefaultContentSearch(argv[0]), o.content, error);
    if (o.showHelp) {
        // The help names the patients' range when the content is at hand.
        std::fputs(app::HelpText(found ? app::PatientCount(o.content) : 0).c_str(), stdout);
        return 0;
    }
    if (!found) {
        std::fprintf(stderr, "zunderbay: %s\n", error.c_str());
        return 1;
    }
    if (!app::CheckOptionsAgainstContent(o, error)) {
        std::fprintf(stderr, "zunderbay: %s\nTry 'zunderbay --help'.\n", error.c_str());
        return 2;
    }
    app::InstallSignalHandlers();
    app::Options run = o;
    enum class Mode { Screenshot, Headless, NoDisplay, Window } mode;
    if (!run.screenshotFile.empty())
        mode = Mode::Screenshot;
    else if (run.headless)
        mode = Mode::Headless;
    else if (!app::DesktopAvailable())
        mode = Mode::NoDisplay;
    else
        mode = Mode::Window;
    if (mode == Mode::NoDisplay && run.replayFile.empty()) {
        // Nobody can play without a screen, so the game shows itself off.
        run.autoplay = true;
    }
    // A watchdog for every self-played run: a round takes under two minutes
    // of game time, so a run that is still going after half an hour has
    // stalled. A limit given with --max-seconds is the caller's own: the run
    // simply ends there. (Without a display a replay ends there too: it does
    // not finish the game itself.)
    if (!run.maxSeconds && (run.autoplay || mode == Mode::NoDisplay)) {
        run.maxSeconds = 1800.0 * run.rounds;
        run.stallWatchdog = run.autoplay;
    }
    if (mode == Mode::NoDisplay) {
        std::printf("zunderbay: no display found; the game plays by itself headless%s\n",
                    run.autoplay ? " (--autoplay)" : "");
    }
    const bool personPlaying = mode == Mode::Window && !run.autoplay && run.replayFile.empty();
    const bool ownFolder = run.dataDir.empty();
    if (!app::KeepSelfPlayAway(run, personPlaying, error)) {
        std::fprintf(stderr, "zunderbay: %s\n", error.c_str());
        return 1;
    }
    if (ownFolder && !run.dataDir.empty())
        std::printf("zunderbay: nobody is at the controls, so this run keeps its data in %s "
                    "(the player's own data is not touched)\n",
                    run.dataDir.c_str());
    std::fflush(stdout);
    int status = 0;
    switch (mode) {
    case Mode::Screenshot:
        status = app::RunScreenshot(run);
        break;
    case Mode::Headless:
        status = app::RunHeadless(run);
        break;
    case Mode::NoDisplay:
        status = app::RunWithoutDisplay(run);
        break;
    case Mode::Window:
        status = app::RunDesktop(run);
        break;
    }
    // The sprites a self-played run drew (tens of MB) are of no use to
    // anyone once it is over; its preferences, analytics and screenshots
    // stay in its folder for a look.
    if (ownFolder && !run.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(app::CacheDirFor(run), ec);
    }
    return status;
}
