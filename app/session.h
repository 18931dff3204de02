#pragma once
// One run of the game: the world built from the command line, the input feed
// (replay, autoplay, a window) with its recording, and the end conditions.
#include "app/options.h"
#include "app/replay.h"
#include "platform/core/world.h"

#include <csignal>
#include <memory>
#include <string>
#include <vector>

namespace zb {
class Registry;
}

namespace app {

class FocusPlay;
class Session;

// Something that feeds input before each frame (a replay, the autoplay bot).
class Driver {
public:
    virtual ~Driver() = default;
    virtual void BeforeFrame(Session& session) = 0;
    // After the frame's step, with its removals and scene load done.
    virtual void AfterFrame(Session&) {}
    // Every event fed from outside (a window, a replay, the bot), as it comes.
    virtual void Observe(const zb::InputEvent&) {}
    // A driver that is done ends the run (autoplay after its last round).
    virtual bool done() const { return false; }
    // Patients treated so far by a driver that plays the game itself; -1 for
    // one that only feeds input (a replay).
    virtual int roundsPlayed() const { return -1; }
};

class Session {
public:
    // Builds the world and loads the first scene. Null with `error` set when
    // the command line names something unusable (a bad replay, a file that
    // cannot be written, a broken scene).
    static std::unique_ptr<Session> Create(const Options& options, zb::Backends backends,
                                           std::string& error);
    ~Session();

    zb::World& world() { return *world_; }
    const Options& options() const { return options_; }
    // The index of the frame that runs next.
    int frame() const { return frame_; }

    // Input from any source: recorded (with --record) and given to the game.
    void Feed(const zb::InputEvent& e);
    // Pointer events made from other input (focus play acting for a key):
    // given to the game but not recorded, since replaying the keys makes them
    // again.
    void Drive(const zb::InputEvent& e);
    // Key, gamepad and switch play.
    FocusPlay& focus() { return *focus_; }
    // Events fed so far, from every source, and whether the last pointer
    // event fed left the pointer pressed (the world may not have sampled it
    // yet: it takes at most one press or release a frame).
    long long eventsFed() const { return eventsFed_; }
    bool pointerPressed() const { return pointerPressed_; }
    void AddDriver(std::unique_ptr<Driver> driver) { drivers_.push_back(std::move(driver)); }

    // Runs one frame; false when the run is over.
    bool Frame(double dt);
    // 0, or 1 after a fatal error (a broken scene file, a stalled self-played
    // run, a trace or recording that could not be written in full).
    int exitCode() const { return fatal_.empty() ? 0 : 1; }
    const std::string& fatalError() const { return fatal_; }
    void Finish();

    // Set by the handler of the stop signals (SIGINT, SIGTERM, SIGHUP,
    // SIGQUIT, SIGPIPE); ends the run after the frame.
    static volatile std::sig_atomic_t stopRequested;

private:
    Session() = default;
    // Logs `what`; the first one decides the run's outcome.
    void Fail(const std::string& what);
    // The one line a self-played run ends with: what it did and where its
    // data is, so that its output never ends as if cut off mid-load.
    void PrintClosingLine() const;
    Options options_;
    std::unique_ptr<zb::Registry> registry_;
    std::unique_ptr<zb::World> world_;
    std::vector<std::unique_ptr<Driver>> drivers_;
    FocusPlay* focus_ = nullptr; // one of drivers_
    Recorder recorder_;
    bool recording_ = false;
    int frame_ = 0;
    long long eventsFed_ = 0;
    bool pointerPressed_ = false;
    std::string fatal_;
    bool finished_ = false;
};

// Script events (a 1360x768 screen) to the world's screen and back, through
// the camera's viewport; unchanged when the screen is 1360x768.
zb::InputEvent ScriptToScreen(zb::World& w, const zb::InputEvent& e);
zb::InputEvent ScreenToScript(zb::World& w, const zb::InputEvent& e);

// The folder for preferences and analytics: --data-dir, else
// $XDG_DATA_HOME/zunderbay, else ~/.local/share/zunderbay. Created if needed.
bool ResolveDataDir(const Options& options, std::string& dir, std::string& error);
// Only a person playing in a window may write the player's own data folder.
// A run that plays itself, replays a script, renders a screenshot or runs
// headless without --data-dir gets a fresh temporary folder instead, named
// in `options.dataDir`. False with `error` when it cannot be made.
bool KeepSelfPlayAway(Options& options, bool personPlaying, std::string& error);
// The scene files by build index.
std::vector<std::string> BuildList(const zb::ContentPaths& content);
// How many patients the treatment scene lists (its controller's Animals), 0
// when the scene cannot be read.
int PatientCount(const zb::ContentPaths& content);
// Checks what the command line asks against the content found at start-up
// (a patient the treatment scene lists); false with `error` set otherwise.
bool CheckOptionsAgainstContent(const Options& options, std::string& error);
void InstallSignalHandlers();

} // namespace app
