// The worked example of docs/ENGINE.md's checklist for a new phase: flossing,
// between the pin and the scanner, added to the small treatment fixture with
// one row of the treatment's table and one file (the first half of this
// one). The drag engine picks the floss up, runs its contact and releases it
// with nothing else told; the phase goes to the trace's state.
#include "gameplay/object_steps.h"
#include "gameplay/treatment_layout.h"
#include "platform/services/random.h"
#include "small_treatment.h"

#include <algorithm>
#include <nlohmann/json.hpp>

using treatment::Fixture;
using treatment::Near;
using zb::Object;
using zb::Vec3;

// ---------------------------------------------------------------- the phase
// What gameplay/panda_floss.cpp would hold. The phase keeps its objects in a
// component of its own on the controller's object, so the controller's
// fields stay as they are.
class Flossing : public zb::Component {
public:
    Object* floss = nullptr;
    Object* flossTip = nullptr;
    std::vector<Object*> gaps; // still to be flossed

    static constexpr Vec3 kRest{5.5f, -3.5f, 0};
    static constexpr Vec3 kAway{16, -3.5f, 0};

    static Flossing& Of(const PandaManager& m) { return *m.object().GetComponent<Flossing>(); }

    // The row: its place in the table is its place in the treatment.
    static PandaTool Row() {
        return {.phase = "flossing",
                .name = "Floss",
                .tool = +[](const PandaManager& m) { return Of(m).floss; },
                .contact = +[](const PandaManager& m) { return Of(m).flossTip; },
                .onContact = &Contact,
                .targets = +[](const PandaManager& m) -> const std::vector<Object*>* {
                    return &Of(m).gaps;
                },
                .hint = &PandaManager::upperIndi,
                .heldAnimations = +[](const PandaManager& m) -> const std::vector<Object*>* {
                    return &Of(m).gaps;
                },
                .rest = kRest,
                .away = kAway};
    }

    // A drawn gap under the tip is flossed at once; the floss goes back to
    // rest, and after the last gap it leaves and the scanner comes in.
    static void Contact(PandaManager& m) {
        Flossing& f = Of(m);
        if (f.gaps.empty()) return;
        const int i = m.world().random().Range(0, static_cast<int>(f.gaps.size()));
        Object* gap = f.gaps[static_cast<size_t>(i)];
        if (!steps::Touching(f.flossTip, gap)) return;
        steps::Play(m.world(), "Task Complete");
        m.TakeOverTool();
        steps::SetCollider(gap, false);
        steps::SetAnimator(gap, false);
        f.gaps.erase(f.gaps.begin() + i);
        f.floss->SetPosition(m.restPosition());
        if (!f.gaps.empty()) return;
        steps::SetCollider(f.floss, false);
        PandaManager* pm = &m;
        m.world().tweens().Move(*f.floss, kAway, 1).OnComplete([pm] {
            pm->world().tweens().Move(*pm->scanner, layout::kScannerRest, 1);
        });
    }
};

// ----------------------------------------------------------------- the test
namespace {

struct NewPhase : ::testing::Test {
    void SetUp() override {
        f.Settle();
        Flossing& phase = f.managerObject->AddComponent<Flossing>();
        phase.floss = &f.Tool("Floss", Flossing::kRest, 2.6f, 0.4f, kTip);
        phase.flossTip = phase.floss->GetChild(0);
        for (int i = 0; i < 3; ++i) {
            Object& gap = f.Make("gap " + std::to_string(i), f.m->openMouth,
                                 {-0.8f + 0.8f * static_cast<float>(i), 0.4f, 0});
            Fixture::Box(gap, 0.2f, 0.5f);
            Fixture::Anim(gap, false);
            phase.gaps.push_back(&gap);
        }
        auto scanner = std::find_if(f.m->tools.begin(), f.m->tools.end(), [](const PandaTool& row) {
            return row.phase == std::string("scanner");
        });
        f.m->tools.insert(scanner, Flossing::Row());
        // What the phases before leave: the tray's teeth seated, no dirt, the
        // pin gone, and the floss brought in.
        for (Object* tooth : f.m->trayColl->children())
            f.w().Destroy(*tooth->GetComponent<Drag_Teeth>());
        Fixture::Close(f.m->pin);
        f.m->pin->SetPosition(layout::kPinAway);
        f.m->greenDirt.clear();
        f.Step();
    }
    Flossing& phase() { return Flossing::Of(*f.m); }
    std::string StatePhase() {
        nlohmann::json state = nlohmann::json::object();
        f.m->WriteState(state);
        return state.value("phase", "");
    }
    static constexpr Vec3 kTip{-1.2f, 0, 0};
    Fixture f;
};

TEST_F(NewPhase, TheDragEngineRunsItsRowFromPickUpToContact) {
    EXPECT_EQ(StatePhase(), "flossing");
    Object* gap = phase().gaps[1];
    f.PressAt(Flossing::kRest);
    EXPECT_EQ(f.m->dragObject(), phase().floss);
    EXPECT_TRUE(f.m->upperIndi->activeSelf()) << "the row's hint at pick-up";
    for (Object* g : phase().gaps)
        EXPECT_TRUE(Fixture::AnimatorOn(g)) << g->name() << " invites while the floss is held";

    f.DragTo(gap->position() - kTip);
    ASSERT_TRUE(f.HoldUntil([&] { return f.m->dragObject() == nullptr; }));
    EXPECT_EQ(f.Sounds("Task Complete"), 1);
    EXPECT_EQ(std::count(phase().gaps.begin(), phase().gaps.end(), gap), 0);
    EXPECT_TRUE(Near(phase().floss->position(), Flossing::kRest));
    // The contact took the floss: letting go is no release.
    f.Release();
    EXPECT_EQ(f.Sounds("Hold Releasing"), 0);
    EXPECT_EQ(StatePhase(), "flossing");
}

TEST_F(NewPhase, AReleaseShortOfAGapUndoesThePickUp) {
    f.PressAt(Flossing::kRest);
    f.DragTo({7, -4.3f, 0});
    f.Release();
    EXPECT_EQ(f.Sounds("Hold Releasing"), 1);
    EXPECT_TRUE(Near(phase().floss->position(), Flossing::kRest));
    EXPECT_FALSE(f.m->upperIndi->activeSelf());
    for (Object* g : phase().gaps)
        EXPECT_FALSE(Fixture::AnimatorOn(g)) << g->name();
    EXPECT_EQ(phase().gaps.size(), 3u);
}

TEST_F(NewPhase, ThePickUpOrderIsTheTablesOrder) {
    // The scanner arrived early, right under the floss.
    f.m->scanner->SetPosition(Flossing::kRest);
    f.PressAt(Flossing::kRest);
    EXPECT_EQ(f.m->dragObject(), phase().floss) << "the floss's row comes first";
    f.Release();

    auto& rows = f.m->tools;
    auto floss = std::find_if(rows.begin(), rows.end(), [](const PandaTool& row) {
        return row.phase == std::string("flossing");
    });
    std::rotate(floss, floss + 1, rows.end()); // now last
    f.PressAt(Flossing::kRest);
    EXPECT_EQ(f.m->dragObject(), f.m->scanner);
    f.Release();
}

TEST_F(NewPhase, TheLastGapHandsOverToTheScanner) {
    while (!phase().gaps.empty()) {
        Object* gap = phase().gaps.front();
        f.PressAt(Flossing::kRest);
        f.DragTo(gap->position() - kTip, 5);
        ASSERT_TRUE(f.HoldUntil([&] { return f.m->dragObject() == nullptr; })) << gap->name();
        f.Release();
    }
    EXPECT_EQ(StatePhase(), "scanner");
    EXPECT_FALSE(Fixture::ColliderOn(phase().floss));
    f.Run(2.1);
    EXPECT_TRUE(Near(phase().floss->position(), Flossing::kAway));
    EXPECT_TRUE(Near(f.m->scanner->position(), Fixture::kScannerRest));
    // The next phase goes on as before.
    EXPECT_TRUE(f.UseTool(Fixture::kScannerRest, Fixture::kScannerHead, f.m->cracks[0]->position(),
                          [this] { return f.m->dragObject() == nullptr; }));
}

} // namespace
