// zunderbay: a dentist game for small children.
#include "app/desktop.h"
#include "app/headless.h"
#include "app/options.h"
#include "app/session.h"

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
    const app::Options& o = parsed.options;
    if (o.showHelp) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (o.showVersion) {
        std::printf("zunderbay %s\n", ZB_VERSION);
        return 0;
    }
    app::InstallSignalHandlers();
    if (!o.screenshotFile.empty()) return app::RunScreenshot(o);
    if (o.headless) return app::RunHeadless(o);
    if (!app::DesktopAvailable()) {
        std::fprintf(stderr, "zunderbay: no display found; running headless (use --headless to "
                             "silence this)\n");
        return app::RunHeadless(o);
    }
    return app::RunDesktop(o);
}
