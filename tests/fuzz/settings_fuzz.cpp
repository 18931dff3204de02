// settings.json and --ads. The input's first line is the --ads value (none
// when empty), the rest is settings.json in the data folder. The command line
// takes the value or refuses it with a message naming --ads; a game that
// starts with them runs, and its local ad network holds values in range.
#include "app/options.h"
#include "app/session.h"
#include "fuzz/fuzz_target.h"
#include "platform/sdk/local_ads.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool Within(double v, double lo, double hi) {
    return std::isfinite(v) && v >= lo && v <= hi;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string ads = input.substr(0, newline);
    const std::string settings = newline == std::string::npos ? "" : input.substr(newline + 1);

    const std::string dir = zbfuzz::ScratchDir() + "/data";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/settings.json", std::ios::binary) << settings;

    // With a trace: the ad network writes its texts there.
    std::vector<std::string> args = {"--headless", "--data-dir", dir, "--trace",
                                     zbfuzz::ScratchDir() + "/trace.jsonl"};
    if (!ads.empty()) args.insert(args.end(), {"--ads", ads});
    app::ParseResult parsed = app::ParseOptions(args);
    if (!parsed.error.empty()) {
        // The message may quote the value, which may hold anything.
        ZB_FUZZ_CHECK(parsed.error.rfind("--ads: ", 0) == 0 &&
                          parsed.error.rfind("--ads: --ads: ", 0) != 0,
                      "a refused value is named once: " + parsed.error);
        return 0;
    }
    parsed.options.content = {ZB_CONTENT_DIR, ZB_SOUNDS_DIR, ZB_LOCALE_DIR};
    std::string error;
    auto session = app::Session::Create(parsed.options, {}, error);
    ZB_FUZZ_CHECK(session != nullptr, "values the command line took start the game: " + error);
    for (int i = 0; i < 3; ++i)
        session->Frame(1.0 / 60.0);
    const zb::LocalAdNetwork* network = zb::LocalAdsOf(session->world());
    ZB_FUZZ_CHECK(network != nullptr, "the local ad network is attached");
    const zb::LocalAdSettings& s = network->settings();
    ZB_FUZZ_CHECK(Within(s.fillRate, 0, 1) && Within(s.latency, 0, 60) &&
                      Within(s.closeDelay, 0, 600) && Within(s.adLength, 0, 600) &&
                      !s.failMessage.empty(),
                  "the ad network's settings are in range");
    session->Finish();
    return 0;
}
