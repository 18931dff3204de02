#pragma once
// Sprites drawn from their SVG on worker threads while frames go on: what a
// first screen hides under a pop-up's dim is drawn after the first present,
// without holding up a frame. Jobs touch nothing but themselves; the cache
// takes the finished ones on its own thread, one at a time. Where there are
// no threads (the page's build, or none could be started) RunOne does a job
// on the calling thread instead, one a frame.
#include "platform/backends/sdl/sprite_pixels.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zb::sdl {

// The cores this process may run on (its affinity, not all the machine's),
// at least 1: how many threads drawing sprites can make headway at once.
unsigned UsableCores();

struct SpriteJob {
    std::string name, data; // file name, and the file's content
    int w = 0, h = 0;
    bool svg = false;
    SpritePixels pixels;
    std::string error;
    bool ok = false;
    bool stored = false; // kept on disk already
};

class SpriteJobs {
public:
    using Work = void (*)(SpriteJob&);
    explicit SpriteJobs(Work work) : work_(work) {}
    // Queued jobs are dropped; running ones are waited for.
    ~SpriteJobs();
    SpriteJobs(const SpriteJobs&) = delete;
    SpriteJobs& operator=(const SpriteJobs&) = delete;

    // Queues a job; none starts before Start, so that what is queued while a
    // frame is drawn leaves that frame's cores to it.
    void Add(SpriteJob job);
    // Sets the queued jobs going (starting threads the first time).
    void Start();
    // A finished job, if one is there.
    std::optional<SpriteJob> TakeDone();
    // Without threads: does one queued job here. False when none was queued.
    bool RunOne();
    // Forgets every job added so far, queued, running or done.
    void Drop();
    // Jobs added and not taken back yet.
    size_t outstanding() const;

    static constexpr size_t kMaxThreads = 4;

private:
    void Loop();

    Work work_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<SpriteJob> queued_, done_;
    size_t running_ = 0;
    unsigned generation_ = 0;
    bool stop_ = false, threadless_ = false;
    std::vector<std::thread> threads_;
};

} // namespace zb::sdl
