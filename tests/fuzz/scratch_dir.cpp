/*
 * Gives the process one scratch folder, named by its process id and cleared on the first call;
 * later calls return the same path and leave its files alone.
 */
#include "fuzz/fuzz_target.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace zbfuzz {

std::string ScratchDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path d = base / ("zb_fuzz_" + std::to_string(::getpid()));
        fs::remove_all(d, ec);
        fs::create_directories(d);
        return d.string();
    }();
    return dir;
}

} // namespace zbfuzz
