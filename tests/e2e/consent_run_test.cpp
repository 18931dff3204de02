// Consent as a parent meets it on a fresh install, through the trace of real
// runs: nothing personalised is asked for before the answer, the answer
// counts at once for the partner network and for every ad, and a question
// left open is asked again at the next start.
#include "support/run_game.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using nlohmann::json;

// Taps on a 1360x768 screen: the privacy notice's OK, the consent answer
// after 2 s (Accept through the parental gate), Play once the intro is over.
const json kPolicyOk = {680, 642};
const json kAccept = {460, 534};
const json kDecline = {900, 534};
const json kPlay = {680, 608};

// Each tap becomes two JSON lines, a press at its frame and a release two frames later, so {10,
// kPolicyOk} gives a down at 10 and an up at 12. The stream closes on return, which completes the
// file before a run replays it.
void WriteTaps(const std::string& path, const std::vector<std::pair<int, json>>& taps) {
    std::ofstream out(path);
    for (const auto& [frame, at] : taps) {
        out << json{{"frame", frame}, {"type", "down"}, {"x", at[0]}, {"y", at[1]}}.dump() << "\n";
        out << json{{"frame", frame + 2}, {"type", "up"}, {"x", at[0]}, {"y", at[1]}}.dump()
            << "\n";
    }
}

// The contains check comes first because the object is const, and indexing a const json object
// with a missing key is undefined. An absent "npa" therefore counts as a request without the flag.
bool Npa(const json& load) {
    return load["extras"].contains("npa") && load["extras"]["npa"] == "1";
}

// Each answer gets its own fresh folder and one replayed run. The trace is read twice: first to
// find the frame where the answer was stored, then to judge each ad line by whether it falls
// before or from that frame.
TEST(ConsentRun, AnAnswerAfterTwoSecondsCountsForEveryLaterRequestAndNoEarlierAdIsShown) {
    struct Case {
        const char* name;
        json button;
        int stored;
    };
    for (const Case& c : {Case{"decline", kDecline, 0}, Case{"accept", kAccept, 1}}) {
        SCOPED_TRACE(c.name);
        zbtest::TempDir dir(std::string("consent_") + c.name);
        std::vector<std::pair<int, json>> taps = {{10, kPolicyOk}, {120, c.button}};
        if (c.stored == 1) {
            // What the gate will ask, from a dry run of the same taps.
            WriteTaps(dir / "dry.jsonl", taps);
            // The dry run has a data folder of its own, so the real run still starts as a fresh
            // install. Its 2.5 seconds are enough to include the Accept tap at frame 120.
            ASSERT_EQ(zbtest::RunGame({"--headless", "--data-dir", dir / "dry", "--replay",
                                       dir / "dry.jsonl", "--trace", dir / "dry.trace",
                                       "--max-seconds", "2.5"}),
                      0);
            const int answer = zbtest::GateAnswerIn(zbtest::ReadJsonLines(dir / "dry.trace"));
            // At least two digits are needed for the frame bound below: they are pressed at 140
            // and 150, so Accept can't be stored before 150.
            ASSERT_GE(answer, 10);
            int frame = 140;
            for (char d : std::to_string(answer)) {
                taps.push_back({frame, {zbtest::GateKey(d).first, zbtest::GateKey(d).second}});
                frame += 10;
            }
        }
        // Play comes after the last digit, which for a two-digit answer is released at frame 152.
        taps.push_back({200, kPlay});
        WriteTaps(dir / "taps.jsonl", taps);
        ASSERT_EQ(zbtest::RunGame({"--headless", "--data-dir", dir / "data", "--replay",
                                   dir / "taps.jsonl", "--trace", dir / "trace.jsonl",
                                   "--max-seconds", "10"},
                                  dir / "log.txt"),
                  0)
            << zbtest::ReadFile(dir / "log.txt");

        const auto lines = zbtest::ReadJsonLines(dir / "trace.jsonl");
        int answeredAt = -1;
        for (const auto& l : lines)
            if (l["kind"] == "prefs" && l["key"] == "ConsentSet") {
                EXPECT_EQ(answeredAt, -1) << "written once, by the answer";
                EXPECT_EQ(l["value"], c.stored);
                answeredAt = l["frame"];
            }
        // This has to stop the test, since with answeredAt still -1 every line below would count
        // as after the answer.
        ASSERT_GE(answeredAt, c.stored == 1 ? 150 : 120) << "Accept counts once the gate is passed";

        std::set<int> earlierAds;
        std::map<std::string, int> loadsAfter;
        std::set<int> goneAfter;
        bool sawScene2 = false;
        for (const auto& l : lines) {
            if (l["kind"] == "scene" && l.value("index", -1) == 2) sawScene2 = true;
            if (l["kind"] != "ad") continue;
            // The frame of the answer itself already counts as after, so a request made in that
            // same frame must carry the new choice.
            const bool after = l["frame"].get<int>() >= answeredAt;
            const std::string op = l["op"];
            if (op == "consent") {
                EXPECT_EQ(l["gdprConsent"], after && c.stored == 1) << l.dump();
            }
            if (op == "create" && !after) earlierAds.insert(l["ad"].get<int>());
            if (op == "load") {
                SCOPED_TRACE(l.dump());
                // Only Accept ever makes a request personal; after Decline the expectations stay
                // as they were before the answer.
                const bool personal = after && c.stored == 1;
                EXPECT_EQ(Npa(l), !personal);
                EXPECT_EQ(l["gdprConsent"], personal);
                if (after) ++loadsAfter[l["format"]];
            }
            // Lines without an ad number are skipped here; the number ties a later show, destroy
            // or release to the ad created earlier.
            if (after && l.contains("ad") && earlierAds.count(l["ad"].get<int>())) {
                EXPECT_NE(op, "show") << "an ad asked for before the answer is shown: " << l.dump();
                if (op == "destroy" || op == "release") goneAfter.insert(l["ad"].get<int>());
            }
        }
        EXPECT_TRUE(sawScene2) << "ten seconds of play reached the animal selection";
        EXPECT_EQ(earlierAds.size(), 3u) << "the ads started before the answer";
        // goneAfter takes numbers from earlierAds only, so equal sets mean that no early ad was
        // left alive.
        EXPECT_EQ(goneAfter, earlierAds) << "every one of them is replaced";
        for (const char* format : {"banner", "interstitial", "rewarded"})
            EXPECT_GE(loadsAfter[format], 1) << format;
    }
}

// Both starts share one data folder, so the second meets whatever the first one saved, while each
// writes its own trace.
TEST(ConsentRun, AFirstStartLeftUnansweredAsksAgainAtTheNextStart) {
    zbtest::TempDir dir("consent_unanswered");
    WriteTaps(dir / "taps.jsonl", {{10, kPolicyOk}});
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start == 0 ? "first start" : "second start");
        const std::string trace = dir / ("trace" + std::to_string(start) + ".jsonl");
        ASSERT_EQ(zbtest::RunGame({"--headless", "--data-dir", dir / "data", "--replay",
                                   dir / "taps.jsonl", "--trace", trace, "--max-seconds", "3",
                                   "--snapshot-at", "30"},
                                  dir / "log.txt"),
                  0)
            << zbtest::ReadFile(dir / "log.txt");
        bool panelShown = false;
        int loads = 0;
        for (const auto& l : zbtest::ReadJsonLines(trace)) {
            EXPECT_FALSE(l["kind"] == "prefs" && l["key"] == "ConsentSet") << l.dump();
            if (l["kind"] == "object" && l["path"] == "PopupCanvas/ConsentPanel")
                panelShown = panelShown || l["active"].get<bool>();
            if (l["kind"] == "ad" && l["op"] == "load") {
                ++loads;
                EXPECT_TRUE(Npa(l)) << l.dump();
            }
        }
        EXPECT_TRUE(panelShown);
        // Without at least one load, the check on each request above would pass without having
        // tested anything.
        EXPECT_GT(loads, 0);
        const auto prefs = json::parse(zbtest::ReadFile(dir / "data/prefs.json"));
        EXPECT_FALSE(prefs.contains("ConsentSet")) << prefs.dump();
    }
}

} // namespace
