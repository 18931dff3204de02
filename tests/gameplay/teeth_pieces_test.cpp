// Loose teeth and their slots: the tray stage and the tooth puzzle boards.
#include "small_treatment.h"

#include "platform/render/animator.h"

using treatment::Fixture;
using treatment::Frames;
using treatment::Near;
using zb::Object;
using zb::Vec3;

namespace {

// GoogleTest makes a new object for each test, so every test gets a newly built and settled scene,
// and changes to lists, colliders or counters do not carry over.
struct PiecesTest : ::testing::Test {
    void SetUp() override { f.Settle(); }

    // Opens board `i` as the scanner would for crack `i`.
    Object* OpenBoard(int i) {
        // The controller's index is set together with the board, so that closing the board later
        // removes the crack it belongs to. The frame that follows lets the newly active pieces
        // settle before a press.
        f.m->randomCracks = i;
        f.m->teethPuzzle[i]->SetActive(true);
        f.Step();
        return f.m->teethPuzzle[i];
    }
    // Drags `piece` towards `slot` a little each frame until the slot takes
    // it; the seat happened in the last frame and the pointer is still down.
    void SeatHeld(Object* piece, Object* slot) {
        // The press has to come first, because it is what switches the slot on.
        f.PressAt(piece->position());
        const Vec3 from = piece->position(), to = slot->position();
        // The path is cut into 30 equal steps and the loop ends as soon as the piece changes
        // parent, so no further move follows the seat. If the slot never takes the piece, the loop
        // runs out and the check below fails.
        for (int i = 1; i <= 30 && piece->parent() != slot; ++i)
            f.DragTo(Vec3::Lerp(from, to, static_cast<float>(i) / 30), 1);
        // A fatal check leaves only this helper; the calling test carries on, so later failures
        // may be mere consequences of this one.
        ASSERT_EQ(piece->parent(), slot);
    }
    void Place(Object* piece, Object* slot) {
        SeatHeld(piece, slot);
        f.Release();
    }

    Fixture f;
};

// A modal hold is the lock here. The press must leave the tooth, its gap, its animation and its
// events alone, yet the release still puts the drawing order back.
TEST_F(PiecesTest, PressUnderTheLockChangesNothingAndItsReleaseOnlyRestoresOrders) {
    Object* tooth = f.trayTooth1;
    auto* drag = tooth->GetComponent<Drag_Teeth>();
    auto* clip = tooth->GetComponent<zb::ClipPlayer>();
    // A looping clip does not run out by itself, so finding it stopped could only mean that the
    // press had stopped it.
    clip->loop = true;
    clip->Play();
    int events = 0;
    // One counter serves all three events, since none of them may fire.
    for (Notification* n : {&drag->ActionDownEvent, &drag->ActionMoveEvent, &drag->ActionUpEvent})
        n->Subscribe([&events] { ++events; });
    const Vec3 home = tooth->position();
    const int holdBefore = f.Sounds("Hold Releasing");

    // The hold is kept in a local variable to the end of the test, so it covers the release as
    // well as the press.
    auto hold = f.w().modal().Hold("test");
    f.PressAt(home);
    f.DragTo(home + Vec3{-2, -1, 0});
    EXPECT_TRUE(Near(tooth->position(), home));
    EXPECT_EQ(Fixture::Order(tooth), 30);
    EXPECT_FALSE(Fixture::ColliderOn(f.gap1));
    EXPECT_FALSE(Fixture::SpriteOn(f.gap1));
    EXPECT_TRUE(Fixture::AnimatorOn(tooth));
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_FALSE(drag->positionSet);

    // An order that no drag would set: finding 30 again after the release proves that the release
    // itself restored it.
    tooth->GetComponent<zb::SpriteRenderer>()->sortingOrder = 99;
    f.Release();
    // Longer than the half-second glide home, so a glide started by mistake would have shown its
    // effects by now.
    f.Run(0.6);
    EXPECT_EQ(Fixture::Order(tooth), 30);
    EXPECT_TRUE(drag->stop);
    EXPECT_TRUE(Near(tooth->position(), home));
    EXPECT_EQ(f.Sounds("Hold Releasing"), holdBefore);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(clip->isPlaying());
}

struct AwayCase {
    const char* name;
    bool puzzle;
};
// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// the type. Without it, a failing case would be printed as raw bytes.
void PrintTo(const AwayCase& c, std::ostream* os) {
    *os << c.name;
}

// PiecesTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ReleasedAway : public PiecesTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(ReleasedAway, GlidesHomeAndHidesItsHint) {
    Object* piece = f.trayTooth1;
    Object* slot = f.gap1;
    // The board is opened before home is read below, so the position is taken from a piece that is
    // already live.
    if (GetParam().puzzle) {
        OpenBoard(0);
        piece = f.PieceOf(0, 2);
        slot = f.SlotOf(0, 2);
    }
    auto* clip = piece->GetComponent<zb::ClipPlayer>();
    clip->loop = true;
    clip->Play();
    auto* drag = piece->GetComponent<Drag_Teeth>();
    int downs = 0, moves = 0, ups = 0;
    drag->ActionDownEvent.Subscribe([&downs] { ++downs; });
    drag->ActionMoveEvent.Subscribe([&moves] { ++moves; });
    drag->ActionUpEvent.Subscribe([&ups] { ++ups; });
    const Vec3 home = piece->position();
    const int holdBefore = f.Sounds("Hold Releasing");

    f.PressAt(home);
    EXPECT_TRUE(Fixture::ColliderOn(slot));
    EXPECT_TRUE(Fixture::SpriteOn(slot));
    EXPECT_TRUE(Fixture::AnimatorOn(slot));
    EXPECT_FALSE(Fixture::AnimatorOn(piece));
    EXPECT_FALSE(clip->isPlaying());
    // A point far from either slot, so the release counts as a miss.
    f.DragTo({2, -4, 0});
    if (GetParam().puzzle) {
        // A held puzzle piece grows from 0.4 to 0.7; it reaches full size only in its slot.
        EXPECT_FLOAT_EQ(piece->localScale().x, 0.7f);
    }
    EXPECT_TRUE(Near(piece->position(), {2, -4, 0}));

    f.Release();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(moves, 16); // the press frame and 15 drag steps
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(f.Sounds("Hold Releasing"), holdBefore + 1);
    EXPECT_FALSE(Fixture::ColliderOn(slot));
    EXPECT_FALSE(Fixture::SpriteOn(slot));
    EXPECT_FALSE(Fixture::AnimatorOn(slot));
    EXPECT_TRUE(Fixture::AnimatorOn(piece));
    // The two steps bracket the half-second glide: after 27 frames the piece is still on its way,
    // and after 31 it is home.
    f.Step(Frames(0.5) - 3);
    EXPECT_FALSE(Near(piece->position(), home));
    f.Step(4);
    EXPECT_TRUE(Near(piece->position(), home));
    // The kinds differ once they are home: a puzzle piece shrinks back to 0.4 and its clip stays
    // stopped, while a tray tooth's clip plays again.
    if (GetParam().puzzle) {
        EXPECT_FLOAT_EQ(piece->localScale().x, 0.4f);
        EXPECT_FALSE(clip->isPlaying());
    } else {
        EXPECT_TRUE(clip->isPlaying());
    }
    EXPECT_EQ(GameState::Of(f.w()).completedTask, 0);
}

INSTANTIATE_TEST_SUITE_P(Pieces, ReleasedAway,
                         ::testing::Values(AwayCase{"TrayTooth", false},
                                           AwayCase{"PuzzlePiece", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST, because each case builds a Fixture of its own inside the loop.
TEST(PiecesSorting, EveryChildSpriteIsRaisedByFiftyAndRestored) {
    // Children with a sprite (its order) and without one (kNone), in several
    // orders; in the last case the piece itself has no sprite, so nothing
    // changes at all.
    constexpr int kNone = INT_MIN;
    struct Case {
        std::vector<int> children;
        bool ownSprite;
    };
    // In the second case -3, 0 and 9 become 47, 50 and 59. Gaps between the sprites check that a
    // child without one neither ends the walk nor shifts the orders of those after it.
    const Case cases[] = {{{5, kNone, 7}, true},
                          {{kNone, -3, kNone, 0, 9}, true},
                          {{kNone, kNone}, true},
                          {{4, kNone, 6}, false}};
    for (const Case& c : cases) {
        Fixture f;
        Object& piece = f.Make("piece", nullptr, {-6, -3, 0});
        if (c.ownSprite) Fixture::Sprite(piece, 10);
        Fixture::Box(piece, 1, 1);
        // No slot is given, since only the drawing order matters here.
        f.Piece(piece, ItemType::teeth, ItemWorking::teethCOll, nullptr);
        std::vector<Object*> kids;
        for (int order : c.children) {
            Object& kid = f.Make("part", &piece);
            if (order != kNone) Fixture::Sprite(kid, order);
            kids.push_back(&kid);
        }
        // Children without a sprite yield kNone, so the result lines up entry by entry with the
        // case's list.
        auto orders = [&] {
            std::vector<int> out;
            for (Object* k : kids)
                out.push_back(k->GetComponent<zb::SpriteRenderer>() ? Fixture::Order(k) : kNone);
            return out;
        };
        std::vector<int> raised = c.children;
        for (int& order : raised)
            if (order != kNone && c.ownSprite) order += 50;

        f.Step();
        f.PressAt({-6, -3, 0});
        EXPECT_EQ(orders(), raised);
        if (c.ownSprite) {
            EXPECT_EQ(Fixture::Order(&piece), 60);
        }
        f.DragTo({-5, -2, 0});
        f.Release();
        EXPECT_EQ(orders(), c.children);
        if (c.ownSprite) {
            EXPECT_EQ(Fixture::Order(&piece), 10);
        }
    }
}

TEST_F(PiecesTest, PressedAgainAsItGlidesHomeItFollowsTheFingerAndKeepsItsHome) {
    Object* tooth = f.trayTooth1;
    const Vec3 home = tooth->position();
    f.PressAt(home);
    f.DragTo({0, -3, 0});
    f.Release();
    // Twelve frames into a glide of thirty, so the tooth is moving and clearly away from both
    // ends.
    f.Step(Frames(0.2));
    const Vec3 midway = tooth->position();
    ASSERT_FALSE(Near(midway, home));

    // Caught again before its glide is over: the glide stops.
    f.PressAt(midway);
    // A glide still running would pull the tooth off the finger, and the position check would
    // catch it.
    f.DragTo({-4, -3, 0}, 6);
    EXPECT_TRUE(Near(tooth->position(), {-4, -3, 0}));
    f.Release();
    f.Run(0.6);
    EXPECT_TRUE(Near(tooth->position(), home));
    // Location holds the home in local coordinates. The second press came in mid-glide and must
    // not have stored that passing point as the new home.
    EXPECT_TRUE(Near(tooth->GetComponent<Drag_Teeth>()->Location, tooth->localPosition()));
}

// A quick finger: the last move onto the slot and the release come in one
// frame. The slot takes the tooth as if the finger had rested there a frame.
TEST_F(PiecesTest, ADropInTheFrameOfItsLastMoveOntoTheSlotSeatsTheTooth) {
    Object* tooth = f.trayTooth1;
    f.PressAt(tooth->position());
    f.DragTo(Vec3::Lerp(tooth->position(), f.gap1->position(), 0.5f), 5);
    ASSERT_NE(tooth->parent(), f.gap1) << "not over the slot yet";
    // The tooth keeps its distance from the finger while held. Adding that distance to the gap's
    // position puts the tooth, not the finger, on the gap.
    const Vec3 drop = f.gap1->position() + (f.pointerWorld - tooth->position());
    f.t.MoveTo(drop);
    // Both the move and the release are queued before the single step, so the two reach the game
    // in the same frame.
    f.t.UpAt(drop);
    f.Step();
    EXPECT_EQ(tooth->parent(), f.gap1);
    EXPECT_EQ(GameState::Of(f.w()).completedTask, 1);
    EXPECT_EQ(f.Sounds("AnyThing Place"), 1);
    EXPECT_EQ(f.Sounds("Hold Releasing"), 0);
}

// The preparation is a plain function pointer, so the lambdas given for it must capture nothing.
struct IgnoredCase {
    const char* name;
    // Turns tray tooth 2 into the piece that is dragged into gap 1.
    void (*prepare)(Drag_Teeth& piece, Fixture& f);
};
void PrintTo(const IgnoredCase& c, std::ostream* os) {
    *os << c.name;
}

class IgnoredBySlot : public PiecesTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredBySlot, CountsNothingAndLeavesThePieceLoose) {
    Object* tooth = f.trayTooth2;
    GetParam().prepare(*tooth->GetComponent<Drag_Teeth>(), f);
    // Gives the change a frame to take effect before the tooth touches the gap.
    f.Step();
    // The gap's trigger is live, as while its own tooth is held.
    f.gap1->GetComponent<zb::Collider2D>()->SetEnabled(true);
    // The tooth is moved directly, without a press, so only the contact itself can make the slot
    // react.
    tooth->SetPosition(f.gap1->position());
    f.Step();
    // Proves that the slot did notice the tooth. Without this line the zero counts below would
    // also pass if the two had never touched.
    EXPECT_TRUE(f.t.log().Contains("drag script tray tooth 2"));
    f.Run(1.2);
    EXPECT_EQ(GameState::Of(f.w()).completedTask, 0);
    EXPECT_EQ(f.Sounds("AnyThing Place"), 0);
    EXPECT_EQ(tooth->parent(), f.m->trayColl);
    EXPECT_NE(tooth->GetComponent<zb::Collider2D>(), nullptr);
    EXPECT_TRUE(Fixture::SpriteOn(tooth));
}

// Each case breaks one condition. The first leaves the tooth tied to gap 2; the next two tie it to
// gap 1, so that only its kind or its rule is wrong; the last removes the drag component
// altogether.
INSTANTIATE_TEST_SUITE_P(
    Pieces, IgnoredBySlot,
    ::testing::Values(IgnoredCase{"AnotherSlotsTooth", [](Drag_Teeth&, Fixture&) {}},
                      IgnoredCase{"PuzzleKind",
                                  [](Drag_Teeth& d, Fixture& f) {
                                      d.itemType = ItemType::puzzleTeeth;
                                      d.myMainObj = f.gap1;
                                  }},
                      IgnoredCase{"NoRule",
                                  [](Drag_Teeth& d, Fixture& f) {
                                      d.itemWorking = ItemWorking::notDefine;
                                      d.myMainObj = f.gap1;
                                  }},
                      IgnoredCase{"NotAPiece",
                                  [](Drag_Teeth& d, Fixture& f) { f.w().Destroy(d); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PiecesTest, SecondTrayToothEndsTheStageAndThePinButtonWaitsForTheTray) {
    zb::Object* pinGrid = f.m->pinGrid;
    Place(f.trayTooth1, f.gap1);
    EXPECT_EQ(GameState::Of(f.w()).completedTask, 1);
    EXPECT_EQ(f.Sounds("AnyThing Place"), 1);
    EXPECT_EQ(f.Sounds("Task Complete"), 0);
    // A seated tray tooth loses its drag component and its collider, so it cannot be picked up
    // again.
    EXPECT_EQ(f.trayTooth1->GetComponent<Drag_Teeth>(), nullptr);
    EXPECT_EQ(f.trayTooth1->GetComponent<zb::Collider2D>(), nullptr);
    EXPECT_FALSE(Fixture::SpriteOn(f.gap1));
    EXPECT_FALSE(Fixture::ColliderOn(f.gap1));
    // The tooth keeps its raised order, 30 + 50 = 80, while it slides into place. Only at the end
    // of the second does it take the gap's own order.
    f.Step(Frames(1) - 3);
    EXPECT_EQ(Fixture::Order(f.trayTooth1), 80);
    f.Step(4);
    EXPECT_TRUE(Near(f.trayTooth1->localPosition(), {0, 0, 0}));
    EXPECT_EQ(Fixture::Order(f.trayTooth1), Fixture::Order(f.gap1));

    // The stage ends while the pointer is still down, so the checks before the release show that
    // seating alone completes it and sets the counter back to zero.
    SeatHeld(f.trayTooth2, f.gap2);
    EXPECT_EQ(GameState::Of(f.w()).completedTask, 0);
    EXPECT_EQ(f.Sounds("AnyThing Place"), 2);
    EXPECT_EQ(f.Sounds("Task Complete"), 1);
    EXPECT_TRUE(f.m->endParticles->activeSelf());
    f.Release();

    // Just before the tray arrives the pin button must still be dead; it may come alive only when
    // the tray has reached x = -16.
    f.Step(Frames(1) - 3);
    EXPECT_FALSE(Fixture::ColliderOn(pinGrid));
    EXPECT_FALSE(Fixture::AnimatorOn(pinGrid));
    EXPECT_GT(f.m->Tray->position().x, -16);
    f.Step(3);
    EXPECT_TRUE(Near(f.m->Tray->position(), {-16, 0, 0}));
    EXPECT_TRUE(Fixture::ColliderOn(pinGrid));
    EXPECT_TRUE(Fixture::AnimatorOn(pinGrid));
    f.Run(1.05);
    EXPECT_FLOAT_EQ(pinGrid->GetComponent<zb::SpriteRenderer>()->color.a, 1);
    EXPECT_TRUE(Near(f.m->grid->position(), {-7.62f, 0, 0}));
}

struct BoardCase {
    const char* name;
    bool lastCrack;
};
void PrintTo(const BoardCase& c, std::ostream* os) {
    *os << c.name;
}

class BoardClosing : public PiecesTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(BoardClosing, PiecesAndTheFifthFollowTheTimeline) {
    // Crack and board are erased as a pair, leaving one of each, so closing this board is the end
    // of the phase.
    if (GetParam().lastCrack) {
        f.m->cracks.erase(f.m->cracks.begin() + 1);
        f.m->teethPuzzle.erase(f.m->teethPuzzle.begin() + 1);
    }
    Object* crack = f.m->cracks[0];
    // Sets up what an open board leaves behind: marker shown, crack and scanner not touchable,
    // scanner animation stopped. The later checks can then see each of these being undone.
    crack->GetChild(0)->SetActive(true);
    crack->GetComponent<zb::Collider2D>()->SetEnabled(false);
    Fixture::Close(f.m->scanner);
    f.m->scanner->GetComponent<zb::Animator>()->SetEnabled(false);
    f.m->scanner->SetPosition(Fixture::kScannerRest);
    Object* board = OpenBoard(0);

    for (int i = 0; i < 4; ++i) {
        Object* piece = f.PieceOf(0, i);
        Object* slot = f.SlotOf(0, i);
        Place(piece, slot);
        EXPECT_EQ(GameState::Of(f.w()).completedTask, i + 1);
        EXPECT_EQ(f.Sounds("AnyThing Place"), i + 1);
        // Twelve frames are enough for the piece to reach full size, well before its slide ends.
        f.Step(Frames(0.2));
        EXPECT_FLOAT_EQ(piece->localScale().x, 1);
        // This reaches frame 56 after the release, where the order is still 60 + 50 = 110. Four
        // more frames complete the second, and the piece takes its slot's order.
        f.Step(Frames(0.8) - 4);
        EXPECT_EQ(Fixture::Order(piece), 110);
        f.Step(4);
        EXPECT_TRUE(Near(piece->localPosition(), {0, 0, 0}));
        EXPECT_EQ(Fixture::Order(piece), Fixture::Order(slot));
        // Unlike a tray tooth, a seated puzzle piece keeps its collider.
        EXPECT_NE(piece->GetComponent<zb::Collider2D>(), nullptr);
    }
    EXPECT_EQ(f.Sounds("Task Complete"), 0);

    Place(f.PieceOf(0, 4), f.SlotOf(0, 4));
    EXPECT_EQ(GameState::Of(f.w()).completedTask, 0);
    // Two cracks or one, depending on the case; the later checks are relative to this size.
    const size_t cracksBefore = f.m->cracks.size();
    f.Step(Frames(1) - 3);
    EXPECT_EQ(f.Sounds("Task Complete"), 0);
    f.Step(3);
    EXPECT_EQ(f.Sounds("Task Complete"), 1);
    EXPECT_TRUE(f.m->endParticles->activeSelf());
    EXPECT_TRUE(board->activeSelf());
    // Timed calls land on the first frame at or after their time, so each
    // step below may come a frame late.
    f.Step(Frames(0.2) + 2);
    EXPECT_FALSE(board->activeSelf());
    EXPECT_EQ(f.PlayReports().back(), "Puzzle  Ended Panda");
    // After the last board the scanner only leaves: it is not live again.
    EXPECT_EQ(Fixture::ColliderOn(f.m->scanner), !GetParam().lastCrack);
    EXPECT_TRUE(Fixture::AnimatorOn(f.m->scanner));
    EXPECT_FALSE(crack->GetChild(0)->activeSelf());
    // The board is already hidden, but its entry leaves the lists only after a further 0.2
    // seconds. Code that runs in between still finds the finished crack.
    EXPECT_EQ(f.m->cracks.size(), cracksBefore);
    f.Step(Frames(0.2) + 2);
    EXPECT_EQ(f.m->cracks.size(), cracksBefore - 1);
    EXPECT_EQ(f.m->teethPuzzle.size(), cracksBefore - 1);
    // The size alone would not show which entry went; this checks that it was the finished crack.
    EXPECT_EQ(std::count(f.m->cracks.begin(), f.m->cracks.end(), crack), 0);

    // The mouth button must stay dead in both cases until the scanner has had its time to leave.
    f.Step(Frames(1) - 8);
    EXPECT_FALSE(Fixture::ColliderOn(f.m->openMouthBtn));
    f.Step(10);
    if (GetParam().lastCrack) {
        EXPECT_TRUE(Near(f.m->scanner->position(), {16.75f, -2.59f, 0}));
        EXPECT_TRUE(Fixture::ColliderOn(f.m->openMouthBtn));
        EXPECT_TRUE(f.m->indiMouth->activeSelf());
    } else {
        EXPECT_TRUE(Near(f.m->scanner->position(), Fixture::kScannerRest));
        EXPECT_FALSE(Fixture::ColliderOn(f.m->openMouthBtn));
        // The second crack and its board have both moved down to index 0, so the lists are still
        // paired.
        EXPECT_EQ(f.m->cracks[0]->name(), "Crack 2");
        EXPECT_EQ(f.m->teethPuzzle[0]->name(), "Puzzle 2");
    }
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Pieces, BoardClosing,
                         ::testing::Values(BoardCase{"CracksRemain", false},
                                           BoardCase{"LastCrack", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
