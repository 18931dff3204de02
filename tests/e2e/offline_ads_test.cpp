// A minute offline: failed ad loads are retried at a pace that slows down,
// never once a frame.
#include "support/run_game.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>

namespace {

TEST(OfflineAds, AMinuteOfFailedLoadsAsksAtMostADozenTimesPerFormat) {
    zbtest::TempDir dir("offline_ads");
    ASSERT_EQ(zbtest::RunGame({"--headless", "--offline", "--ads", "latency=0", "--data-dir",
                               dir / "data", "--trace", dir / "trace.jsonl", "--max-seconds", "60"},
                              dir / "log.txt"),
              0)
        << zbtest::ReadFile(dir / "log.txt");
    std::map<std::string, std::vector<double>> loads;
    for (const auto& l : zbtest::ReadJsonLines(dir / "trace.jsonl"))
        if (l["kind"] == "ad" && l["op"] == "load") loads[l["format"]].push_back(l["t"]);
    for (const char* format : {"banner", "interstitial", "rewarded"}) {
        SCOPED_TRACE(format);
        ASSERT_FALSE(loads[format].empty());
        EXPECT_LE(loads[format].size(), 12u);
    }
    // The pace, as the trace shows it: 1 s, then twice as long each time.
    for (const char* format : {"interstitial", "rewarded"}) {
        SCOPED_TRACE(format);
        const auto& t = loads[format];
        std::vector<double> gaps;
        for (size_t i = 1; i < t.size(); ++i)
            gaps.push_back(std::round(t[i] - t[i - 1]));
        EXPECT_EQ(gaps, (std::vector<double>{1, 2, 4, 8, 16}));
    }
}

} // namespace
