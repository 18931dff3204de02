// The scanner finding cracks and opening their puzzle boards.
#include "small_treatment.h"

using treatment::Fixture;
using treatment::FixtureOptions;
using treatment::Frames;
using treatment::Near;
using zb::Object;
using zb::Vec3;

namespace {

// Adds up the bool of child 0, the marker, for each crack, so the sum is how many cracks show as
// found. activeSelf reads the marker's own flag, whatever the state of its parents.
int MarkersShown(const PandaManager& m) {
    int n = 0;
    for (Object* c : m.cracks)
        n += c->GetChild(0)->activeSelf();
    return n;
}

// The scene is built in the constructor, so a derived fixture has to hand its options over there.
// SetUp then lets the scene settle before ReachScanner moves the tools, which leaves the scanner
// at its rest with the pin put away.
struct ScannerTest : ::testing::Test {
    explicit ScannerTest(FixtureOptions o = {}) : f(o) {}
    void SetUp() override {
        f.Settle();
        f.ReachScanner();
    }
    // Holds the scanner's head over `target` until the snap begins.
    bool FindAt(Vec3 target) {
        // The snap is recognised by the manager dropping its drag object, so waiting stops once
        // the scanner has left the finger, before it has reached the crack.
        return f.UseTool(Fixture::kScannerRest, Fixture::kScannerHead, target,
                         [this] { return f.m->dragObject() == nullptr; });
    }
    Fixture f;
};

TEST_F(ScannerTest, FoundCrackOpensItsBoardThreeSecondsLaterWithTheScannerLocked) {
    Object* crack = f.m->cracks[1];
    const Vec3 at = crack->position();
    ASSERT_TRUE(FindAt(at));
    EXPECT_FALSE(f.m->upperIndi->activeSelf());
    EXPECT_EQ(f.m->randomCracks, 1);
    EXPECT_EQ(f.Sounds("Task Complete"), 0);
    // Letting go after the hit changes nothing.
    const int holdBefore = f.Sounds("Hold Releasing");
    f.Release();
    EXPECT_EQ(f.Sounds("Hold Releasing"), holdBefore);

    // Frames(0.2) is 12 steps, by which time the snap must be over. The scanner's centre, not its
    // head, ends on the crack.
    f.Step(Frames(0.2));
    EXPECT_TRUE(Near(f.m->scanner->position(), {at.x, at.y, 0}));
    EXPECT_EQ(f.Sounds("Task Complete"), 1);
    EXPECT_TRUE(crack->GetChild(0)->activeSelf());
    EXPECT_FALSE(Fixture::ColliderOn(crack));
    EXPECT_FALSE(Fixture::ColliderOn(f.m->scanner));

    // During the wait the scanner cannot be picked up.
    f.PressAt(at);
    f.DragTo({0, -4, 0}, 5);
    EXPECT_EQ(f.m->dragObject(), nullptr);
    EXPECT_TRUE(Near(f.m->scanner->position(), {at.x, at.y, 0}));
    f.Release();

    Object* board = f.m->teethPuzzle[1];
    // Frames(3) is 180, so this takes 170 steps on top of those spent since the hit. The board
    // must still be shut then and must open within the 6 steps that follow.
    f.Step(Frames(3) - 10);
    EXPECT_FALSE(board->activeSelf());
    EXPECT_TRUE(Near(f.m->scanner->position(), {at.x, at.y, 0}));
    f.Step(6);
    EXPECT_TRUE(board->activeSelf());
    EXPECT_FALSE(f.m->teethPuzzle[0]->activeSelf());
    EXPECT_EQ(f.PlayReports().back(), "Puzzle  Started Panda");
    // Index 1 is the board named "Puzzle 2", because Build numbers the names from 1.
    EXPECT_TRUE(f.t.log().Contains("Puzzle 2"));
    EXPECT_TRUE(Near(f.m->scanner->position(), Fixture::kScannerRest));
    EXPECT_FALSE(Fixture::AnimatorOn(f.m->scanner));
    EXPECT_FALSE(Fixture::ColliderOn(f.m->scanner));
    EXPECT_TRUE(crack->GetChild(0)->activeSelf());
}

// Two cracks side by side under the scanner's head.
struct TwoCracks : ScannerTest, ::testing::WithParamInterface<uint64_t> {
    // Each crack's box is 0.5 wide, so boxes centred at 0 and 0.35 overlap from 0.1 to 0.25. The
    // head's 0.3 wide box, held at the midpoint 0.175, touches both at once.
    static FixtureOptions SideBySide(uint64_t seed) {
        FixtureOptions o;
        o.crack1 = {0, -0.4f, 0};
        o.crack2 = {0.35f, -0.4f, 0};
        o.seed = seed;
        return o;
    }
    // GetParam is static and GoogleTest sets the parameter before it creates the test object, so
    // it can be read while the base is still being constructed.
    TwoCracks() : ScannerTest(SideBySide(GetParam())) {}
};

TEST_P(TwoCracks, HeldOverBothFindsOne) {
    ASSERT_TRUE(FindAt({0.175f, -0.4f, 0}));
    // Either crack may win, so the checks take the index from the manager; with two cracks, 1 -
    // found is the other one.
    const int found = f.m->randomCracks;
    f.Run(1);
    EXPECT_EQ(MarkersShown(*f.m), 1);
    EXPECT_TRUE(f.m->cracks[found]->GetChild(0)->activeSelf());
    EXPECT_FALSE(Fixture::ColliderOn(f.m->cracks[found]));
    EXPECT_TRUE(Fixture::ColliderOn(f.m->cracks[1 - found]));
    EXPECT_EQ(f.Sounds("Task Complete"), 1);
    f.Release();
    // Added to the 1 s run above, this passes the three-second wait before a board opens.
    f.Run(2.3);
    EXPECT_TRUE(f.m->teethPuzzle[found]->activeSelf());
    EXPECT_FALSE(f.m->teethPuzzle[1 - found]->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Scanner, TwoCracks, ::testing::Values(1u, 2u, 3u, 4u, 5u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

TEST_F(ScannerTest, ThePressDuringTheSnapPicksNothingAndShowsNoHint) {
    Object* first = f.m->cracks[0];
    Object* second = f.m->cracks[1];
    ASSERT_TRUE(FindAt(first->position()));
    f.Release();
    // Pressed again half-way through the snap and dragged over the other
    // crack: the scanner is out of reach until the board has come and gone.
    f.Step(2);
    f.PressAt(f.m->scanner->position());
    EXPECT_EQ(f.m->dragObject(), nullptr);
    EXPECT_FALSE(f.m->upperIndi->activeSelf());
    // Subtracting the head's offset gives the centre that would put the head on the crack: for
    // (1.2, -0.4) that is (2.26, -0.44).
    f.DragTo(second->position() - Fixture::kScannerHead, 3);
    f.Step(Frames(0.5));
    EXPECT_EQ(f.m->randomCracks, 0);
    EXPECT_TRUE(first->GetChild(0)->activeSelf());
    EXPECT_FALSE(second->GetChild(0)->activeSelf());
    EXPECT_TRUE(Fixture::ColliderOn(second));
    EXPECT_EQ(f.Sounds("Task Complete"), 1);
    // The scanner stays on the first crack and does not follow the finger.
    EXPECT_EQ(f.m->dragObject(), nullptr);
    EXPECT_TRUE(Near(f.m->scanner->position(), first->position()));
    f.Release();
    f.Run(3);
    EXPECT_TRUE(f.m->teethPuzzle[0]->activeSelf());
    EXPECT_FALSE(f.m->teethPuzzle[1]->activeSelf());
    EXPECT_TRUE(Near(f.m->scanner->position(), Fixture::kScannerRest));
}

TEST_F(ScannerTest, CrackFoundWhileABoardClosesKeepsTheListsInStep) {
    // Board 1 is being closed (its crack repaired) when the scanner comes
    // back; the child finds crack 2 before the lists lose crack 1.
    Object* repaired = f.m->cracks[0];
    Object* other = f.m->cracks[1];
    // Sets by hand the state in which a found crack's board is open: crack and scanner closed,
    // randomCracks naming the crack, its board active. SwitchPuzzle on a slot then starts the
    // closing without any piece being dragged.
    Fixture::Close(repaired);
    Fixture::Close(f.m->scanner);
    f.m->randomCracks = 0;
    f.m->teethPuzzle[0]->SetActive(true);
    f.Step();
    auto* slot = f.SlotOf(0, 0)->GetComponent<Collision_Teeth>();
    slot->SwitchPuzzle();
    ASSERT_TRUE(f.HoldUntil([this] { return Fixture::ColliderOn(f.m->scanner); }, 30));

    f.PressAt(Fixture::kScannerRest);
    f.DragTo(other->position() - Fixture::kScannerHead, 2);
    ASSERT_TRUE(f.HoldUntil([this] { return f.m->dragObject() == nullptr; }, 8));
    ASSERT_EQ(f.m->cracks.size(), 2u) << "the hit must come before the lists shrink";
    f.Release();
    f.Run(0.5);
    // Losing entry 0 moves the other crack and its board from index 1 to 0. The index stored at
    // the hit has to drop from 1 to 0 with them, or it would point past the end of both lists.
    ASSERT_EQ(f.m->cracks.size(), 1u);
    EXPECT_EQ(f.m->cracks[0], other);
    EXPECT_EQ(f.m->teethPuzzle[0]->name(), "Puzzle 2");
    EXPECT_EQ(f.m->randomCracks, 0);
    EXPECT_TRUE(other->GetChild(0)->activeSelf());
    f.Run(3);
    EXPECT_TRUE(f.m->teethPuzzle[0]->activeSelf());
    EXPECT_EQ(f.PlayReports().back(), "Puzzle  Started Panda");
}

} // namespace
