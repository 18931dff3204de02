#pragma once
// The command line of the game.
#include "platform/services/content_paths.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool unpaced = false; // a window run at fixed steps, as fast as it draws
    bool autoplay = false;
    int rounds = 1;
    std::optional<int> animal; // autoplay: only this patient
    uint64_t seed = 1;
    bool seedGiven = false; // --seed on the command line
    std::optional<double> maxSeconds;
    std::string dataDir; // empty: the user's data directory
    bool offline = false;
    std::string replayFile;
    std::optional<int> quitAfterReplay; // frames after the script's last event
    std::string recordFile;
    std::string traceFile;
    std::vector<int> snapshotAt;
    std::optional<int> startScene;
    std::string screenshotFile;
    std::optional<int> screenshotFrame;
    int width = 1360; // --size: the window's first size, or the screenshot's
    int height = 768;
    bool sizeGiven = false; // --size; else the window fits the desktop
    bool showHelp = false;
    bool showVersion = false;
    std::string adsSettings;        // extra local ad network settings ("key=value,...")
    std::optional<bool> fullscreen; // --fullscreen / --window; unset: a window
    bool verbose = false;           // information lines of the log also on stdout
    bool switchScan = false;        // the focus moves by itself; one key acts
    std::string lang;               // --lang: a code of the game's languages; empty: automatic
    // Not from the command line: where the content was found at start-up.
    zb::ContentPaths content;
    // Set when nobody is at the controls: maxSeconds is then a watchdog, and
    // a self-played run it ends has stalled.
    bool stallWatchdog = false;
};

struct ParseResult {
    Options options;
    std::string error; // non-empty: bad arguments
};

ParseResult ParseOptions(const std::vector<std::string>& args);
// `patients`: how many the treatment scene lists, 0 when not known.
std::string HelpText(int patients = 0);

} // namespace app
