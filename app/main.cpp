// zunderbay: a dentist game for small children.
#include "app/desktop.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/session.h"
#include "platform/services/content_paths.h"

#include <cstdio>
#include <string>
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
    if (!o.screenshotFile.empty()) return app::RunScreenshot(o);
    if (o.headless) return app::RunHeadless(o);
    if (!app::DesktopAvailable()) {
        // Nobody can play without a screen, so the game shows itself off.
        app::Options self = o;
        if (self.replayFile.empty()) self.autoplay = true;
        // A watchdog: a round takes under two minutes of game time, so a run
        // that is still going after half an hour has stalled.
        if (!self.maxSeconds) self.maxSeconds = 1800.0 * self.rounds;
        std::printf("zunderbay: no display found; the game plays by itself headless%s\n",
                    self.autoplay ? " (--autoplay)" : "");
        std::fflush(stdout);
        return app::RunWithoutDisplay(self);
    }
    return app::RunDesktop(o);
}
