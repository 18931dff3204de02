#include "app/desktop.h"

#include <cstdio>

// Without the desktop back end there is no window and no screenshot.
#ifndef ZB_HAVE_SDL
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

} // namespace app
#endif
