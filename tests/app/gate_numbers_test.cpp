// The parental gate's numbers: a window run without --seed asks other ones
// at every start (a child cannot learn the first answers), while the runs
// that must repeat exactly (headless, a given seed) ask the same ones.
#include "app/session.h"
#include "menus/parental_gate.h"
#include "platform/core/world.h"
#include "platform/render/text.h"
#include "support/run_game.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The first question of a fresh start of the game with `args`.
std::string FirstQuestion(const zbtest::TempDir& dir, std::vector<std::string> args) {
    static int serial = 0;
    args.insert(args.end(), {"--data-dir", dir / ("start" + std::to_string(serial++))});
    app::ParseResult parsed = app::ParseOptions(args);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    app::Options o = parsed.options;
    o.content = {ZB_CONTENT_DIR, ZB_SOUNDS_DIR, ZB_LOCALE_DIR};
    std::string error;
    auto session = app::Session::Create(o, {}, error);
    if (!session) {
        ADD_FAILURE() << error;
        return "";
    }
    session->Frame(1.0 / 60);
    auto* gate = session->world().FindComponent<ParentalGate>();
    if (!gate || !gate->question) {
        ADD_FAILURE() << "no parental gate in the menu";
        return "";
    }
    gate->Ask(nullptr);
    return gate->question->text;
}

TEST(GateNumbers, WindowStartsAskOtherQuestionsAndRepeatableRunsTheSame) {
    zbtest::TempDir dir("gate_numbers");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool repeats;
    };
    const Case cases[] = {{"window", {}, false},
                          {"window with --seed", {"--seed", "7"}, true},
                          {"headless", {"--headless"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::multiset<std::string> asked;
        for (int start = 0; start < 6; ++start)
            asked.insert(FirstQuestion(dir, c.args));
        const size_t distinct = std::set<std::string>(asked.begin(), asked.end()).size();
        // 42 questions: six starts with fewer than three of them happen
        // about once in ten thousand.
        if (c.repeats)
            EXPECT_EQ(distinct, 1u);
        else
            EXPECT_GE(distinct, 3u);
    }
}

} // namespace
