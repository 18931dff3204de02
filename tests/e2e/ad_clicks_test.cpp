// Clicks on ads as a child makes them, read through the trace of a replayed
// run: a tap in a full-screen ad's first second does nothing, a later tap on
// its body and a tap on the banner each open the parental gate and nothing
// else, and only the passed gate opens the advertiser's address, once.
#include "support/run_game.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Taps on a 1360x768 screen (down at `frame`, up two frames later).
struct Taps {
    std::vector<json> events;
    Taps& At(int frame, float x, float y) {
        events.push_back({{"frame", frame}, {"type", "down"}, {"x", x}, {"y", y}});
        events.push_back({{"frame", frame + 2}, {"type", "up"}, {"x", x}, {"y", y}});
        return *this;
    }
    void Write(const std::string& path) const {
        std::ofstream out(path);
        for (const json& e : events)
            out << e.dump() << "\n";
    }
};

// The ads test panel's "Show interstitial" once every format has loaded,
// then taps in the middle of the ad (shown from frame 92): in its first
// second, and after it.
constexpr int kEarlyTap = 100;
constexpr int kBodyTap = 160;
Taps UpToTheBodyTap() {
    Taps t;
    t.At(90, 515, 354);
    t.At(kEarlyTap, 680, 384);
    t.At(kBodyTap, 680, 384);
    return t;
}

std::vector<json> Play(const zbtest::TempDir& dir, const std::string& name, const Taps& taps) {
    taps.Write(dir / (name + ".jsonl"));
    const std::string trace = dir / (name + "_trace.jsonl");
    EXPECT_EQ(
        zbtest::RunGame({"--headless", "--ads", "panel=1", "--data-dir", dir / name, "--replay",
                         dir / (name + ".jsonl"), "--trace", trace, "--max-seconds", "6",
                         "--snapshot-at", "165", "--snapshot-at", "215"},
                        dir / (name + "_log.txt")),
        0)
        << zbtest::ReadFile(dir / (name + "_log.txt"));
    return zbtest::ReadJsonLines(trace);
}

TEST(AdClicks, EveryClickOpensTheGateAndOnlyAPassedGateLeavesTheGame) {
    zbtest::TempDir dir("ad_clicks");
    const int answer = zbtest::GateAnswerIn(Play(dir, "dry", UpToTheBodyTap()));
    ASSERT_GE(answer, 10) << "the body tap opened the gate";

    Taps taps = UpToTheBodyTap();
    int frame = 180;
    for (char c : std::to_string(answer)) {
        taps.At(frame, zbtest::GateKey(c).first, zbtest::GateKey(c).second);
        frame += 10;
    }
    const int passedAt = frame - 10 + 2;
    taps.At(230, 1300, 60);  // the interstitial's close control
    taps.At(250, 1020, 154); // the test panel's close button
    taps.At(270, 680, 45);   // the banner
    taps.At(300, 1035, 159); // the gate's close button
    const std::vector<json> lines = Play(dir, "run", taps);

    std::vector<int> clicks, gates, left, urls;
    for (const json& l : lines) {
        const int f = l["frame"];
        if (l["kind"] == "ad" && l["op"] == "click") {
            EXPECT_EQ(l["result"], "gate") << l.dump();
            clicks.push_back(f);
        }
        if (l["kind"] == "ad" && l["op"] == "event" && l["event"] == "leftApplication")
            left.push_back(f);
        if (l["kind"] == "ad" && l["op"] == "load") {
            EXPECT_EQ(l["childDirected"], true) << l.dump();
        }
        if (l["kind"] == "log" && l["text"].get<std::string>().rfind("Parental gate: ", 0) == 0)
            gates.push_back(f);
        if (l["kind"] == "url") {
            EXPECT_EQ(l["url"], "https://example.com/");
            EXPECT_EQ(l["opened"], true);
            urls.push_back(f);
        }
        if (l["kind"] == "state" && f == 165) {
            EXPECT_EQ(l["ads"]["clickGated"], true) << "the ad steps aside for the gate";
            EXPECT_TRUE(l["ads"]["fullScreen"].is_null());
        }
        if (l["kind"] == "state" && f == 215) {
            SCOPED_TRACE(l.dump());
            EXPECT_EQ(l["ads"]["fullScreen"], "interstitial");
            const json& close = l["ads"]["close"];
            ASSERT_TRUE(close.is_array());
            EXPECT_GE(close[2].get<double>() - close[0].get<double>(), 80);
            EXPECT_GE(close[3].get<double>() - close[1].get<double>(), 80);
        }
    }
    // The early tap did nothing; the body tap and the banner tap asked the
    // gate, in the frame of their press.
    EXPECT_EQ(clicks, (std::vector<int>{kBodyTap, 270}));
    EXPECT_EQ(gates, (std::vector<int>{kBodyTap, 270}));
    // Only the passed gate let one click out.
    EXPECT_EQ(urls, std::vector<int>{passedAt});
    EXPECT_EQ(left, std::vector<int>{passedAt});
}

} // namespace
