// A whole treatment played by the bot in-process: the phase the progress
// lines tell (and the trace's state) walks the treatment's table in order,
// once for each crack's puzzle.
#include "app/autoplay.h"
#include "app/desktop_progress.h"
#include "app/headless.h"
#include "support/run_game.h"
#include "support/test_world.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Notes every change of the moment described, frame by frame.
class Watcher : public app::Driver {
public:
    explicit Watcher(std::vector<std::string>& seen) : seen_(seen) {}
    void BeforeFrame(app::Session& session) override {
        if (session.frame() == 0) return;
        const std::string now = app::DescribeMoment(session.world());
        if (now.rfind("treatment", 0) == 0 && (seen_.empty() || seen_.back() != now))
            seen_.push_back(now);
    }

private:
    std::vector<std::string>& seen_;
};

TEST(TreatmentPhases, TheBotWalksTheTableInOrder) {
    zbtest::TempDir dir("treatment_phases");
    app::Options o;
    o.headless = true;
    o.autoplay = true;
    o.animal = 1;
    o.content = zbtest::BuildTreeContent();
    o.dataDir = dir / "data";
    o.maxSeconds = 600;
    std::vector<std::string> seen;
    ASSERT_EQ(app::RunHeadless(
                  o, [&seen](app::Session& s) { s.AddDriver(std::make_unique<Watcher>(seen)); }),
              0);
    std::vector<std::string> expected;
    for (const char* phase :
         {"growth", "toothpaste and brushing", "pliers", "new teeth", "pin and green dirt",
          "scanner", "tooth puzzle", "scanner", "tooth puzzle", "scanner", "germs in the mouth",
          "injection", "finished"})
        expected.push_back(std::string("treatment: ") + phase);
    EXPECT_EQ(seen, expected);
}

} // namespace
