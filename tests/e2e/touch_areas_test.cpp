// Targets a finger hits, checked on the real game's --snapshot-at lines at
// 1360x768: at a frame where each phase waits for the child (its tool at
// rest at home), every touch area of the phase (the tool's pick-up area and
// its head, the targets, the slots, the buttons and things tapped) is at
// least 80x80 px, and the resting tool lies wholly inside the screen.
//
// The frames come from a first, in-process run: the bot plays the treatment
// as a patient child, who waits while a tool slides in, and notes where each
// row of the treatment table stands ready; its input is recorded and the
// game is run again on that recording with a snapshot at each frame noted.
#include "app/autoplay.h"
#include "app/headless.h"
#include "app/session.h"
#include "gameplay/drag_teeth.h"
#include "gameplay/panda_manager.h"
#include "platform/core/object.h"
#include "platform/physics2d/collider.h"
#include "support/run_game.h"
#include "support/test_world.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using zb::Object;

constexpr double kFinger = 80; // px at 1360x768
constexpr double kWidth = 1360, kHeight = 768;

// A row of the treatment table where it waits for the child.
struct Ready {
    std::string phase;
    int frame = -1;                 // the snapshot's frame
    std::string name;               // the row's tool, as the table names it; empty for none
    std::string tool;               // the resting tool's path
    std::vector<std::string> touch; // paths of every touch area of the row
};

bool Live(const Object* o) {
    if (!o || !o->activeInHierarchy()) return false;
    auto* c = o->GetComponent<zb::Collider2D>();
    return !c || c->live();
}

// The bot, held back while a tool that can be picked up is still on its way
// in; it notes the first frame at which each row stands ready.
class PatientChild : public app::Driver {
public:
    PatientChild(const app::Options& o, std::vector<Ready>& rows)
        : bot_(app::MakeAutoplay(o)), rows_(rows) {}

    void BeforeFrame(app::Session& s) override {
        // The world now shows the end of the frame before this one.
        const int shown = s.frame() - 1;
        auto* m = s.world().FindComponent<PandaManager>();
        bool sliding = false;
        if (m) {
            for (const PandaTool& row : m->tools) {
                Object* tool = row.tool ? row.tool(*m) : nullptr;
                bool ready = false;
                if (tool) {
                    const zb::Vec3 now = tool->position();
                    const bool moved = last_.count(tool) && !zbtest::Near(last_[tool], now);
                    last_[tool] = now;
                    const bool free = m->InReach(row) && m->dragObject() != tool;
                    sliding = sliding || (free && moved);
                    ready = free && !moved && zbtest::Near(now, m->HomeOf(*tool));
                } else {
                    for (const PandaObjectRef& tap : row.taps)
                        ready = ready || Live(tap(*m));
                    for (Object* o : row.tapList(*m))
                        ready = ready || Live(o);
                    for (Object* o : row.pieces(*m))
                        ready = ready || Live(o);
                }
                if (ready && m->phase() == std::string(row.phase)) Note(*m, row, tool, shown);
            }
        }
        if (!sliding) bot_->BeforeFrame(s);
    }
    bool done() const override { return bot_->done(); }

private:
    void Note(const PandaManager& m, const PandaTool& row, Object* tool, int frame) {
        // Each board of the puzzle is noted on its own.
        const auto& pieces = row.pieces(m);
        const std::string key = std::string(row.phase) + (tool ? "/" + tool->name() : "") +
                                (pieces.empty() ? "" : "/" + pieces.front()->parent()->Path());
        if (noted_.count(key)) return;
        noted_[key] = true;
        Ready r{row.phase, frame, row.name ? row.name : "", tool ? tool->Path() : "", {}};
        auto add = [&r](const Object* o) {
            if (o) r.touch.push_back(o->Path());
        };
        if (tool) add(tool);
        if (row.contact) add(row.contact(m));
        if (row.target) add(row.target(m));
        for (Object* o : row.targets(m))
            add(o);
        for (const PandaObjectRef& tap : row.taps)
            add(tap(m));
        for (Object* o : row.tapList(m))
            add(o);
        // The slots the loose pieces go to.
        for (Object* o : row.pieces(m))
            if (auto* piece = o->GetComponent<Drag_Teeth>()) add(piece->myMainObj);
        rows_.push_back(std::move(r));
    }

    std::unique_ptr<app::Driver> bot_;
    std::vector<Ready>& rows_;
    std::map<Object*, zb::Vec3> last_;
    std::map<std::string, bool> noted_;
};

struct Rect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "[" << r.x0 << ", " << r.y0 << ", " << r.x1 << ", " << r.y1 << "]";
}

TEST(TouchAreas, EveryPhaseIsSizedForAFingerAndItsRestingToolIsOnScreen) {
    zbtest::TempDir dir("touch_areas");
    const std::string record = dir / "record.jsonl", trace = dir / "trace.jsonl";

    app::Options o;
    o.headless = true;
    o.offline = true;
    o.startScene = 3;
    o.content = zbtest::BuildTreeContent();
    o.dataDir = dir / "data1";
    o.recordFile = record;
    o.maxSeconds = 600;
    std::vector<Ready> rows;
    ASSERT_EQ(app::RunHeadless(o,
                               [&o, &rows](app::Session& s) {
                                   s.AddDriver(std::make_unique<PatientChild>(o, rows));
                               }),
              0);
    // Every row the child plays was seen ready, each board of the puzzle too.
    auto seen = [&rows](const std::string& phase, const std::string& tool) {
        return std::count_if(rows.begin(), rows.end(),
                             [&](const Ready& r) { return r.phase == phase && r.name == tool; });
    };
    for (const PandaTool& row : PandaManager::TreatmentTable()) {
        if (!row.name && row.taps.empty() && !row.tapList && !row.pieces) continue;
        EXPECT_GT(seen(row.phase, row.name ? row.name : ""), 0) << row.phase;
    }
    EXPECT_EQ(seen("tooth puzzle", ""), 2);

    // The same play again, from its recording, by the game itself.
    std::vector<std::string> args = {
        "--headless", "--scene", "3", "--offline", "--replay", record, "--quit-after-replay", "1"};
    args.insert(args.end(), {"--trace", trace, "--data-dir", dir / "data2"});
    for (const Ready& r : rows) {
        args.push_back("--snapshot-at");
        args.push_back(std::to_string(r.frame));
    }
    ASSERT_EQ(zbtest::RunGame(args, dir / "log.txt"), 0) << zbtest::ReadFile(dir / "log.txt");

    // frame -> path -> rect (objects with one)
    std::map<int, std::map<std::string, Rect>> rects;
    std::map<int, std::string> phaseAt;
    for (const auto& line : zbtest::ReadJsonLines(trace)) {
        const int frame = line["frame"];
        if (line["kind"] == "state" && line.contains("phase")) phaseAt[frame] = line["phase"];
        if (line["kind"] != "object" || !line["rect"].is_array()) continue;
        const auto& r = line["rect"];
        rects[frame][line["path"]] = {r[0], r[1], r[2], r[3]};
    }

    for (const Ready& r : rows) {
        SCOPED_TRACE(r.phase + " at frame " + std::to_string(r.frame));
        ASSERT_EQ(phaseAt[r.frame], r.phase) << "the replay took another course";
        const auto& at = rects[r.frame];
        for (const std::string& path : r.touch) {
            auto it = at.find(path);
            ASSERT_NE(it, at.end()) << path << " has no touch area";
            EXPECT_TRUE(it->second.w() >= kFinger && it->second.h() >= kFinger)
                << path << " is " << it->second.w() << " x " << it->second.h() << " px "
                << it->second;
        }
        if (r.tool.empty()) continue;
        // Everything of the resting tool that has an area: its pick-up area,
        // its head, its other parts.
        for (const auto& [path, rect] : at) {
            if (path != r.tool && path.rfind(r.tool + "/", 0) != 0) continue;
            EXPECT_TRUE(rect.x0 >= 0 && rect.y0 >= 0 && rect.x1 <= kWidth && rect.y1 <= kHeight)
                << path << " at rest is not wholly on the screen: " << rect;
        }
    }
}

} // namespace
