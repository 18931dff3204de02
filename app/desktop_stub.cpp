// Built instead of the SDL back end (ZB_WITH_SDL=OFF): there is no window and
// no screenshot, and without a display the game plays headless.
#include "app/desktop.h"
#include "app/desktop_progress.h"
#include "app/headless.h"
#include "app/session.h"

#include <cstdio>
#include <memory>

namespace app {

bool DesktopAvailable() {
    return false;
}

int RunDesktop(const Options&) {
    std::fprintf(stderr, "zunderbay: built without the desktop back end\n");
    return 1;
}

int RunScreenshot(const Options&) {
    std::fprintf(stderr, "zunderbay: built without the desktop back end; no screenshots\n");
    return 1;
}

int RunWithoutDisplay(const Options& options) {
    return RunHeadless(options,
                       [](Session& s) { s.AddDriver(std::make_unique<ProgressReporter>(stdout)); });
}

} // namespace app
