// The preferences file: whatever it holds, loading it never fails the game,
// and the values it gave survive a save and a reload unchanged.
#include "fuzz/fuzz_target.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = zbfuzz::ScratchDir() + "/prefs.json";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    zb::Log log;
    std::map<std::string, int> expected;
    {
        zb::Prefs first(log, path);
        expected = first.values();
        // A change writes the whole file again.
        first.SetInt("FuzzProbe", 7);
        expected["FuzzProbe"] = 7;
    }
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        ZB_FUZZ_CHECK(e.path().filename().string().rfind("prefs.json.", 0) != 0 ||
                          e.path().filename() == "prefs.json.corrupt",
                      "no temporary file is left: " + e.path().string());
    log.Clear();
    zb::Prefs again(log, path);
    ZB_FUZZ_CHECK(log.ErrorCount() == 0, "the file the game wrote reads back cleanly: " +
                                             (log.lines().empty() ? "" : log.lines()[0].text));
    ZB_FUZZ_CHECK(again.values() == expected, "a reload gives the values that were saved");
    return 0;
}
