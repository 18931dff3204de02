// Heap allocations a frame: in the settled treatment as the game runs it
// (reached through the menu by the bot, the ad service running, what the
// frame draws built too), and over a whole headless round, the game apart
// from the bot that plays it. Goal: none in a steady frame.
#include "figure.h"

#include "alloc_counter.h"
#include "app/autoplay.h"
#include "app/session.h"
#include "platform/render/draw_list.h"
#include "platform/scene/scene_manager.h"
#include "services/scenes.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace zbbench {

namespace {

// The bot, with what it allocates counted apart; it stops when `stop` says.
class CountedBot : public app::Driver {
public:
    // Keeps a reference to the caller's counter, so that variable must exist for as long as frames
    // run. With no stop function the inner bot plays in every frame.
    CountedBot(std::unique_ptr<app::Driver> bot, size_t& count,
               std::function<bool(app::Session&)> stop = {})
        : bot_(std::move(bot)), count_(count), stop_(std::move(stop)) {}
    void BeforeFrame(app::Session& s) override {
        // Once the stop condition has been true it is latched: the condition is not asked again
        // and the inner bot stays silent, even if the scene changes later.
        if (stopped_ || (stop_ && stop_(s))) {
            stopped_ = true;
            return;
        }
        // The counter covers the whole binary, so everything allocated during this call is charged
        // to the bot, including what the session does with the input the bot feeds.
        const size_t before = AllocationCount();
        bot_->BeforeFrame(s);
        count_ += AllocationCount() - before;
    }
    // A driver that is done ends the run, so a stopped bot must report false: the session has to
    // keep running frames after the bot falls silent.
    bool done() const override { return !stopped_ && bot_->done(); }

private:
    std::unique_ptr<app::Driver> bot_;
    size_t& count_;
    std::function<bool(app::Session&)> stop_;
    bool stopped_ = false;
};

// Wipes the data folder first, so each session starts without files left by an earlier one. The
// options are filled in the caller's object because the caller passes the same ones to the bot
// afterwards. Returns null, with the reason printed, when the session cannot be built.
std::unique_ptr<app::Session> Start(const std::string& data, app::Options& o) {
    std::filesystem::remove_all(data);
    o.headless = true;
    o.autoplay = true;
    o.content = {ZB_CONTENT_DIR, ZB_SOUNDS_DIR, ZB_LOCALE_DIR};
    o.dataDir = data;
    std::string error;
    auto session = app::Session::Create(o, {}, error);
    if (!session) std::fprintf(stderr, "zb_engine_limits: %s\n", error.c_str());
    return session;
}

// Each measurement has its own block because both use one data folder: the first session is
// destroyed before the second Start deletes and reuses that folder.
void Measure(Meter& m) {
    namespace fs = std::filesystem;
    const std::string data = (fs::temp_directory_path() / "zb_engine_limits_allocations").string();
    {
        app::Options o;
        auto session = Start(data, o);
        if (!session) return;
        size_t bot = 0;
        session->AddDriver(std::make_unique<CountedBot>(app::MakeAutoplay(o), bot));
        size_t frames = 0, total = 0, allocating = 0, loads = 0;
        int scene = session->world().scenes().activeSceneIndex();
        bool more = true;
        // The frame that returns false is still counted, since the sums are made after the call
        // and before the loop tests the result.
        while (more) {
            const size_t before = AllocationCount(), botBefore = bot;
            more = session->Frame(1.0 / 60);
            // The bot's share lies inside the frame's total, so the unsigned subtraction cannot
            // wrap. If the counter rises by 12 and the bot's by 5, the game is charged 7.
            const size_t game = AllocationCount() - before - (bot - botBefore);
            const int now = session->world().scenes().activeSceneIndex();
            ++frames;
            total += game;
            if (game) ++allocating;
            // A load is seen as a change of scene index between two frames; loading the same index
            // again would not count.
            if (now != scene) ++loads;
            scene = now;
        }
        m.Note("round frames", static_cast<double>(frames));
        m.Note("round game", static_cast<double>(total));
        m.Note("round allocating", static_cast<double>(allocating));
        m.Note("round loads", static_cast<double>(loads));
        m.Note("round bot", static_cast<double>(bot));
    }
    {
        app::Options o;
        auto session = Start(data, o);
        if (!session) return;
        size_t bot = 0;
        session->AddDriver(
            std::make_unique<CountedBot>(app::MakeAutoplay(o), bot, [](app::Session& s) {
                // Tested before each frame, so the bot gives no input from the first frame that
                // begins in the treatment scene.
                return s.world().scenes().activeSceneIndex() == kTreatmentScene;
            }));
        zb::World& w = session->world();
        zb::DrawList list;
        // At most 3,600 frames, one minute of game time, so a treatment that is never reached
        // cannot hang the benchmark.
        for (int i = 0; i < 60 * 60 && w.scenes().activeSceneIndex() != kTreatmentScene; ++i)
            session->Frame(1.0 / 60);
        // 360 uncounted frames, six seconds of game time. The draw list is built here too, into
        // the object reused below, so that first-time allocations fall before the counting starts.
        for (int i = 0; i < 6 * 60; ++i) {
            session->Frame(1.0 / 60);
            zb::BuildDrawList(w, list);
        }
        const int kFrames = 600;
        size_t settled = 0;
        for (int i = 0; i < kFrames; ++i) {
            // Nothing is subtracted for the bot here, as its inner driver is no longer called; the
            // frame and its draw list are counted together.
            const size_t before = AllocationCount();
            session->Frame(1.0 / 60);
            zb::BuildDrawList(w, list);
            settled += AllocationCount() - before;
        }
        m.Note("settled frames", kFrames);
        m.Note("settled", static_cast<double>(settled));
    }
    fs::remove_all(data);
}

std::string Report(const Meter& m) {
    // Only the settled count decides the verdict, and it is the total and not an average: one
    // allocation in the 600 frames misses the goal. The round is shown as an average, so 300
    // allocations in 1,200 frames print as 0.25.
    const double frames = m.NoteOf("round frames");
    const double game = m.NoteOf("round game");
    std::string line =
        "heap allocations a frame: " + Grouped(m.NoteOf("settled")) + " in " +
        Grouped(m.NoteOf("settled frames")) +
        " settled treatment frames (ad service running, draw list built); a headless round: " +
        Grouped(frames > 0 ? game / frames : 0, 2) + " a frame from the game (" + Grouped(game) +
        " in " + Grouped(m.NoteOf("round allocating")) + " of " + Grouped(frames) +
        " frames: scene loads (" + Grouped(m.NoteOf("round loads")) + "), callbacks and events), " +
        Grouped(m.NoteOf("round bot")) +
        " from the bot; goal 0 in a steady frame: " + Verdict(m.NoteOf("settled") == 0);
    return line;
}

} // namespace

// A const at namespace scope is private to its source file by default; extern lets the table in
// main.cpp link to it. The false keeps this figure out of the callgrind run.
extern const Figure kFrameAllocations{"allocations", false, &Measure, &Report};

} // namespace zbbench
