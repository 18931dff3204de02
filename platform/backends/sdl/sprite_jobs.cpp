/*
 * Counts usable cores from the Linux affinity mask, falling back to hardware_concurrency, whose 0
 * for unknown is raised to 1.
 */
#include "platform/backends/sdl/sprite_jobs.h"

#include <algorithm>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace zb::sdl {

unsigned UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace zb::sdl
