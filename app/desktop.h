#pragma once
#include "app/options.h"

namespace app {

// True when a window can be opened (a display is present and the desktop
// back end is built in). The video it starts is left running for RunDesktop.
bool DesktopAvailable();
// Runs the game in a window. Returns the exit status.
int RunDesktop(const Options& options);
// Renders frame --frame of a run to --screenshot with the software renderer.
int RunScreenshot(const Options& options);
// With no display: plays headless, reporting each scene and treatment phase
// on stdout with a screenshot of it (when the desktop back end is built in).
int RunWithoutDisplay(const Options& options);

} // namespace app
