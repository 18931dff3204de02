#include "platform/backends/sdl/sprite_jobs.h"

#include <algorithm>
#include <system_error>

#ifdef __linux__
#include <sched.h>
#endif

namespace zb::sdl {

unsigned UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

SpriteJobs::~SpriteJobs() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        queued_.clear();
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void SpriteJobs::Add(SpriteJob job) {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.push_back(std::move(job));
}

void SpriteJobs::Start() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queued_.empty()) return;
    }
#ifdef __EMSCRIPTEN__
    threadless_ = true; // the page's build has no threads
#else
    // One core is left to the frames; the threads stay for later jobs.
    const size_t cores = UsableCores();
    const size_t want = std::clamp<size_t>(cores - 1, 1, kMaxThreads);
    while (!threadless_ && threads_.size() < want) {
        try {
            threads_.emplace_back(&SpriteJobs::Loop, this);
        } catch (const std::system_error&) {
            threadless_ = threads_.empty();
            break;
        }
    }
#endif
    wake_.notify_all();
}

void SpriteJobs::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queued_.empty(); });
        if (stop_) return;
        SpriteJob job = std::move(queued_.front());
        queued_.pop_front();
        const unsigned generation = generation_;
        ++running_;
        lock.unlock();
        work_(job);
        lock.lock();
        --running_;
        if (generation == generation_) done_.push_back(std::move(job));
    }
}

bool SpriteJobs::RunOne() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!threadless_ || queued_.empty()) return false;
    SpriteJob job = std::move(queued_.front());
    queued_.pop_front();
    lock.unlock();
    work_(job);
    lock.lock();
    done_.push_back(std::move(job));
    return true;
}

std::optional<SpriteJob> SpriteJobs::TakeDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (done_.empty()) return std::nullopt;
    SpriteJob job = std::move(done_.front());
    done_.pop_front();
    return job;
}

void SpriteJobs::Drop() {
    std::lock_guard<std::mutex> lock(mutex_);
    queued_.clear();
    done_.clear();
    ++generation_;
}

size_t SpriteJobs::outstanding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_.size() + done_.size() + running_;
}

} // namespace zb::sdl
