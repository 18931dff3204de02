#pragma once
// Counts heap allocations made by the benchmark binary, so benchmarks can
// report allocations per frame.
#include <cstddef>

namespace zbbench {
size_t AllocationCount();
}
