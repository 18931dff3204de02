#include "app/session.h"

#include "app/cache_dir.h"
#include "app/focus_play.h"
#include "app/preferred_locales.h"
#include "game/register_game.h"
#include "menus/languages.h"
#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/render/letterbox.h"
#include "platform/scene/scene_error.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/snapshot.h"
#include "platform/sdk/ads_sdk.h"
#include "platform/sdk/local_ads.h"
#include "platform/sdk/local_analytics.h"
#include "platform/services/application.h"
#include "platform/services/log.h"
#include "platform/services/settings.h"
#include "platform/services/trace.h"
#include "platform/text/language.h"
#include "platform/text/texts.h"
#include "platform/time/time.h"
#include "services/game_state.h"
#include "services/scenes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace app {

// volatile sig_atomic_t is the type a signal handler may write to. The flag is shared by the whole
// process and polled in Frame.
volatile std::sig_atomic_t Session::stopRequested = 0;

namespace {

// Replays a script: each event is fed before the frame it is stamped with.
// With `quitAfter`, the run ends once that many frames have run after the
// frame of the last event.
class ReplayDriver : public Driver {
public:
    ReplayDriver(std::vector<ScriptEvent> events, std::optional<int> quitAfter)
        : events_(std::move(events)) {
        // The sum is made in long long because two values near INT32_MAX would overflow an int.
        // With the last event at frame 50 and N = 10 the limit is 60, so frames 51 to 60 still
        // run. An empty script counts from frame 0.
        if (quitAfter)
            lastFrame_ =
                static_cast<long long>(events_.empty() ? 0 : events_.back().frame) + *quitAfter;
    }
    void BeforeFrame(Session& s) override {
        // Kept for done(), which is asked after the session has already moved its own counter on.
        frame_ = s.frame();
        // Feeds all events due by now, in script order. The comparison is <= so that an event
        // stamped earlier than the current frame is still delivered and cannot block those behind
        // it.
        while (next_ < events_.size() && events_[next_].frame <= s.frame())
            s.Feed(ScriptToScreen(s.world(), events_[next_++].event));
    }
    bool done() const override { return lastFrame_ && frame_ >= *lastFrame_; }

private:
    std::vector<ScriptEvent> events_;
    size_t next_ = 0;
    std::optional<long long> lastFrame_;
    long long frame_ = -1;
};

// Scripts are written for a 1360x768 screen; a window of another shape gets
// the same places inside its viewport.
float ScriptAspect(zb::World& w) {
    // 0 stands for no main camera, or one without a usable aspect.
    zb::Camera* cam = w.mainCamera();
    return cam && cam->aspect > 0 ? cam->aspect : 0;
}

zb::InputEvent MapEvent(zb::InputEvent e, const zb::Screen& from, const zb::Screen& to,
                        float aspect) {
    // Equal sizes skip the mapping, so coordinates stay exact, with no rounding from a trip
    // through the viewports.
    if (from.width == to.width && from.height == to.height) return e;
    zb::Vec2 p = zb::MapThroughViewports({e.x, e.y}, from, to, aspect);
    e.x = p.x;
    e.y = p.y;
    return e;
}

// The texts' language: --lang for this run, else the parents' choice, else
// the system's (or the browser's) own; "automatic" means --lang or the
// system's.
void ChooseStartLanguage(zb::World& w, const Options& options) {
    zb::Texts& texts = w.texts();
    texts.SetFolder(options.content.locale);
    texts.automaticLanguage = options.lang.empty()
                                  ? zb::PickLanguage(PreferredLocales(), GameLanguageCodes())
                                  : options.lang;
    if (options.lang.empty()) {
        ShowChosenLanguage(w);
        return;
    }
    std::string error;
    if (!texts.Use(options.lang, &error)) w.log().Error("Texts stay English: " + error);
}

} // namespace

// Used when a script is played; ScreenToScript is the way back, used when recording. Together they
// let a recording made in one window size be played in another.
zb::InputEvent ScriptToScreen(zb::World& w, const zb::InputEvent& e) {
    return MapEvent(e, zb::ScriptScreen(), w.screen(), ScriptAspect(w));
}

zb::InputEvent ScreenToScript(zb::World& w, const zb::InputEvent& e) {
    return MapEvent(e, w.screen(), zb::ScriptScreen(), ScriptAspect(w));
}

namespace {

// Only sets the flag, since very little else is allowed inside a signal handler. The run then ends
// through Frame, in the normal way, and buffered files can still be flushed.
extern "C" void OnStopSignal(int) {
    Session::stopRequested = 1;
}

} // namespace

// Every signal that asks a program to end, the terminal that started it
// closing (SIGHUP) included, ends the run as a quit does: the trace, the
// recording and the analytics are written out whole. So does the reader of
// the game's output going away (SIGPIPE), which would otherwise kill it
// mid-line.
void InstallSignalHandlers() {
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        std::signal(sig, OnStopSignal);
}

std::vector<std::string> BuildList(const zb::ContentPaths& content) {
    std::vector<std::string> list;
    for (const SceneRow& row : kSceneTable)
        list.push_back(content.scenes() + "/" + row.file);
    return list;
}

int PatientCount(const zb::ContentPaths& content) {
    std::ifstream in(BuildList(content)[kTreatmentScene]);
    // A missing or broken scene file makes parse throw, and a field of the wrong type makes value
    // throw; both end in the catch and count as 0 patients. The first PandaManager found decides.
    try {
        const nlohmann::json doc = nlohmann::json::parse(in);
        for (const auto& object : doc.at("objects"))
            for (const auto& c : object.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "PandaManager")
                    return static_cast<int>(c.value("Animals", nlohmann::json::array()).size());
    } catch (const nlohmann::json::exception&) {
    }
    return 0;
}

// Needs options.content to be filled in already. Without --animal the scene is not read at all.
// With 5 patients the valid numbers are 0 to 4, so --animal 5 is refused here.
bool CheckOptionsAgainstContent(const Options& options, std::string& error) {
    if (!options.animal) return true;
    const int patients = PatientCount(options.content);
    if (patients < 1) {
        error = "--animal: the treatment scene lists no patients";
        return false;
    }
    if (*options.animal >= patients) {
        error = "--animal: '" + std::to_string(*options.animal) +
                "' is not a whole number from 0 to " + std::to_string(patients - 1);
        return false;
    }
    return true;
}

bool ResolveDataDir(const Options& options, std::string& dir, std::string& error) {
    // The first match wins: --data-dir, then XDG_DATA_HOME, then HOME. A relative XDG_DATA_HOME is
    // passed over, as it would depend on the working directory.
    if (!options.dataDir.empty()) {
        dir = options.dataDir;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        dir = std::string(xdg) + "/zunderbay";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = std::string(home) + "/.local/share/zunderbay";
    } else {
        error = "no data directory: set HOME or pass --data-dir";
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        error = "cannot use data directory " + dir + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

// Gives a run without a person at the controls its own fresh folder, so that it does not write
// into the user's preferences. It works by setting options.dataDir, so it must run before Create
// resolves the folder. A folder given by --data-dir is respected.
bool KeepSelfPlayAway(Options& options, bool personPlaying, std::string& error) {
    if (personPlaying || !options.dataDir.empty()) return true;
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / "zunderbay-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (ec || !::mkdtemp(pattern.data())) {
        error = "cannot make a temporary data directory: " +
                (ec ? ec.message() : std::string(std::strerror(errno)));
        return false;
    }
    options.dataDir = pattern;
    return true;
}

std::unique_ptr<Session> Session::Create(const Options& options, zb::Backends backends,
                                         std::string& error) {
    std::unique_ptr<Session> s(new Session());
    s->options_ = options;
    if (options.content.root.empty()) {
        error = "no game content given";
        return nullptr;
    }
    std::string dataDir;
    if (!ResolveDataDir(options, dataDir, error)) return nullptr;

    std::vector<ScriptEvent> script;
    if (!options.replayFile.empty() && !LoadScript(options.replayFile, script, error))
        return nullptr;
    if (!options.recordFile.empty()) {
        if (!s->recorder_.Open(options.recordFile, error)) return nullptr;
        s->recording_ = true;
    }

    s->registry_ = std::make_unique<zb::Registry>();
    RegisterGameTypes(*s->registry_);

    zb::Settings settings;
    zb::Log settingsLog;
    settings.Load(dataDir + "/settings.json", settingsLog);

    zb::WorldConfig config;
    config.registry = s->registry_.get();
    config.buildList = BuildList(options.content);
    config.prefsPath = dataDir + "/prefs.json";
    config.soundsDir = options.content.sounds;
    config.seed = options.seed;
    // Runs that must repeat exactly keep even the gate's numbers seeded.
    config.repeatable = options.headless || options.unpaced || !options.replayFile.empty() ||
                        options.seedGiven || !options.screenshotFile.empty();
    config.online = !options.offline;
    config.screenWidth = options.width;
    config.screenHeight = options.height;

    if (!backends.ads) {
        zb::LocalAdSettings ads;
        ads.online = !options.offline;
        ads.fillRate = settings.GetNumber("adFillRate", ads.fillRate);
        ads.latency = settings.GetNumber("adLatency", ads.latency);
        ads.failMessage = settings.GetString("adFailMessage", ads.failMessage);
        if (!options.adsSettings.empty() &&
            !zb::ParseLocalAdSettings(options.adsSettings, ads, &error))
            return nullptr;
        backends.ads = zb::MakeLocalAdNetwork(ads);
    }
    // The world's log, once the world exists (the back end is built first).
    auto logPtr = std::make_shared<zb::Log*>(nullptr);
    if (!backends.analytics) {
        backends.analytics = std::make_unique<zb::LocalAnalytics>(
            dataDir + "/analytics.jsonl", settings.GetBool("analyticsStartsWithApp", true),
            [logPtr](const std::string& what) {
                if (*logPtr) (*logPtr)->Error(what);
            });
    }
    s->world_ = std::make_unique<zb::World>(std::move(config), std::move(backends));
    zb::World& w = *s->world_;
    *logPtr = &w.log();
    w.settings() = settings;
    // Starting straight in the treatment: --animal picks the patient, as the
    // selection screen would have.
    if (options.animal) GameState::Of(w).selectedAnimal = *options.animal;

    // What was logged while the world was being built (a broken preferences
    // file, ad settings brought into range) and the settings file's own
    // complaints were kept in memory, before there was a trace or a console.
    // They are written again now, so that they reach both like every later
    // line.
    std::vector<zb::LogLine> early = settingsLog.lines();
    early.insert(early.end(), w.log().lines().begin(), w.log().lines().end());
    w.log().Clear();
    // Long runs would hold every line in memory; the trace keeps them instead.
    w.log().capture = false;
    w.log().echoErrors = true;
    w.log().echoInfo = options.verbose;
    std::string traceError;
    if (!options.traceFile.empty()) w.trace().Open(options.traceFile, &traceError);
    for (const auto& line : early)
        w.log().Write(line.level, line.text);
    if (!traceError.empty()) {
        error = traceError;
        return nullptr;
    }
    // The input lock belongs to the world: no scene's component holds it.
    w.trace().stateWriter = [&w](nlohmann::json& state) {
        state["inputLock"] = GameState::Of(w).isDrag();
    };
    ChooseStartLanguage(w, options);
    // A parent deleting the game's data takes the drawn sprites too.
    w.app().eraseCache = [dir = CacheDirFor(options)](std::string& why) {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        if (ec) why = "cannot delete " + dir + ": " + ec.message();
        return !ec;
    };
    if (!options.replayFile.empty())
        s->AddDriver(std::make_unique<ReplayDriver>(std::move(script), options.quitAfterReplay));
    // After the replay, so that it acts on a script's keys in their frame.
    auto focus = std::make_unique<FocusPlay>(FocusSettingsFor(options, w));
    s->focus_ = focus.get();
    s->AddDriver(std::move(focus));
    try {
        w.scenes().LoadNow(options.startScene.value_or(kMainMenuScene));
    } catch (const zb::SceneError& e) {
        error = e.what();
        return nullptr;
    }
    return s;
}

// Covers callers that did not call Finish; finished_ makes a second call do nothing. To learn of a
// failed flush, call Finish before the session goes away.
Session::~Session() {
    Finish();
}

void Session::Feed(const zb::InputEvent& e) {
    ++eventsFed_;
    if (e.type == zb::InputEvent::Type::Down) pointerPressed_ = true;
    if (e.type == zb::InputEvent::Type::Up) pointerPressed_ = false;
    if (recording_) recorder_.Write({frame_, ScreenToScript(*world_, e)});
    world_->input().Push(e);
    for (auto& d : drivers_)
        d->Observe(e);
}

void Session::Drive(const zb::InputEvent& e) {
    ++eventsFed_;
    if (e.type == zb::InputEvent::Type::Down) pointerPressed_ = true;
    if (e.type == zb::InputEvent::Type::Up) pointerPressed_ = false;
    world_->input().Push(e);
}

bool Session::Frame(double dt) {
    for (auto& d : drivers_)
        d->BeforeFrame(*this);
    try {
        world_->Step(dt);
    } catch (const zb::SceneError& e) {
        Fail(e.what());
        return false;
    }
    for (auto& d : drivers_)
        d->AfterFrame(*this);
    if (std::find(options_.snapshotAt.begin(), options_.snapshotAt.end(), frame_) !=
        options_.snapshotAt.end())
        zb::TraceSnapshot(*world_);
    ++frame_;
    bool quit = world_->app().quitRequested() || stopRequested;
    if (quit) {
        if (world_->trace().enabled())
            world_->trace().Emit("quit", nlohmann::ordered_json::object());
        return false;
    }
    if (options_.maxSeconds && world_->time().unscaledTime() >= *options_.maxSeconds) {
        if (options_.stallWatchdog)
            Fail("the game has played by itself for " +
                 std::to_string(static_cast<int>(*options_.maxSeconds)) +
                 " s of game time without ending: it has stalled");
        return false;
    }
    for (auto& d : drivers_)
        if (d->done()) return false;
    return true;
}

void Session::Finish() {
    if (finished_ || !world_) return;
    finished_ = true;
    world_->analytics().Flush();
    // A trace or a recording cut short (a full disk) would pass for a whole one.
    if (!world_->trace().Flush()) Fail("cannot write all of trace file " + options_.traceFile);
    if (!recorder_.Flush()) Fail("cannot write all of record file " + options_.recordFile);
    PrintClosingLine();
}

void Session::PrintClosingLine() const {
    int rounds = -1;
    for (const auto& d : drivers_)
        rounds = std::max(rounds, d->roundsPlayed());
    if (rounds < 0) return;
    const char* how = fatal_.empty() ? "over" : "stopped";
    const std::string where =
        options_.dataDir.empty() ? std::string("the player's data folder") : options_.dataDir;
    std::printf("zunderbay: self-play %s: %d of %d round%s played in %.1f s of game time; "
                "its data is in %s\n",
                how, rounds, options_.rounds, options_.rounds == 1 ? "" : "s",
                world_->time().unscaledTime(), where.c_str());
    std::fflush(stdout);
}

// Later failures are logged but do not replace the first, which is usually the cause. The world
// must exist.
void Session::Fail(const std::string& what) {
    if (fatal_.empty()) fatal_ = what;
    world_->log().Error(what);
}

} // namespace app
