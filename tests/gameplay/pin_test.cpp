// The pin and the green dirt it scrapes off.
#include "small_treatment.h"

using treatment::Fixture;
using treatment::Frames;
using treatment::Near;
using zb::Object;
using zb::Vec3;

namespace {

// Each test gets a fresh fixture, settled before its body runs, so changes to the dirt list or the
// pin do not carry over.
struct PinTest : ::testing::Test {
    void SetUp() override { f.Settle(); }

    // Picks the pin up off-centre and holds its tip over `dirt` until the
    // scrape begins.
    void StartScrape(Object* dirt) {
        // The wait ends on the game lock, not on the pin's position. A failed assertion leaves
        // only this helper, and the calling test goes on.
        ASSERT_TRUE(f.UseTool(
            Fixture::kPinRest, Fixture::kPinTip, dirt->position(),
            [this] { return GameState::Of(f.w()).isDrag(); }, kGrab));
    }
    // Off-centre on purpose: with a zero offset the tests could not tell a kept grip from a pin
    // that snaps its centre to the finger.
    static constexpr Vec3 kGrab{0.5f, 0.1f, 0};
    // True for exactly one entry, so a dirt listed twice counts as not listed.
    bool Listed(Object* dirt) const {
        return std::count(f.m->greenDirt.begin(), f.m->greenDirt.end(), dirt) == 1;
    }

    Fixture f;
};

// The drag engine runs the picked row's contact: the pin's object may be
// called anything.
TEST_F(PinTest, TheScrapeStartsWhateverThePinIsCalled) {
    f.m->pin->SetName("a renamed pin");
    Object* dirt = f.m->greenDirt.front();
    StartScrape(dirt);
    EXPECT_TRUE(GameState::Of(f.w()).isDrag());
    // isDrag stands for the lock here, not for a held tool: it is true while dragObject is already
    // null.
    EXPECT_EQ(f.m->dragObject(), nullptr);
}

TEST_F(PinTest, ButtonSendsThePanelAwayAndBringsThePinIn) {
    // Starts the pin off its rest place, so that finding it there at the end proves the button
    // moved it.
    f.m->pin->SetPosition({15.31f, -2.64f, 0});
    Object* button = f.m->pinGrid;
    button->GetComponent<zb::Collider2D>()->SetEnabled(true);
    f.Run(1.1); // the panel has come in
    f.Tap(button->position());
    EXPECT_EQ(f.Sounds("Click"), 1);
    EXPECT_FALSE(Fixture::ColliderOn(button));
    f.Run(1.05);
    EXPECT_FLOAT_EQ(button->GetComponent<zb::SpriteRenderer>()->color.a, 0.5f);
    EXPECT_TRUE(Near(f.m->grid->position(), {-16.48f, 0, 0}));
    EXPECT_TRUE(Near(f.m->pin->position(), Fixture::kPinRest));
}

TEST_F(PinTest, EachScrapeLocksForThreePointTwoSecondsAndPlaysGermsThreeTimes) {
    // The second round takes the new front of the list, and shows that the first scrape left the
    // pin usable.
    for (int scrape = 0; scrape < 2; ++scrape) {
        Object* dirt = f.m->greenDirt.front();
        const Vec3 at = dirt->position();
        StartScrape(dirt);
        EXPECT_EQ(f.m->dragObject(), nullptr);
        EXPECT_TRUE(Near(f.m->pin->position(), {at.x, at.y, 1}));
        EXPECT_EQ(Fixture::Order(f.m->pin), 12);
        EXPECT_FALSE(Fixture::AnimatorOn(f.m->pin));
        // Read once the lock is on, so only sounds played after this point count towards the
        // three.
        const int germs = f.Sounds("Germs");

        // The finger wanders during the wiggle; the pin stays on the dirt.
        int locked = 0;
        // The cap of 400 keeps a lock that never ends from hanging the test; the frame count below
        // then fails instead.
        while (GameState::Of(f.w()).isDrag() && locked < 400) {
            // One frame a pass, so `locked` counts frames. The finger's x offset cycles from 0 to
            // 1.8: pass 9 gives 9 % 7 = 2, so 0.6.
            f.DragTo(at + Vec3{static_cast<float>(locked % 7) * 0.3f, 1, 0}, 1);
            ++locked;
            EXPECT_TRUE(Near(f.m->pin->position(), {at.x, at.y, 1}));
        }
        EXPECT_NEAR(locked, Frames(3.2), 2);
        EXPECT_EQ(f.Sounds("Germs"), germs + 3);
        EXPECT_FLOAT_EQ(f.m->pin->rotation().z, -7);
        // The dirt can no longer be touched when the lock ends, though it stays listed until its
        // drop is over.
        EXPECT_FALSE(Fixture::ColliderOn(dirt));

        f.Release();
        f.Run(1.9); // drop and fade
        EXPECT_EQ(f.Sounds("Germs"), germs + 3);
        EXPECT_FALSE(Listed(dirt));
        EXPECT_FLOAT_EQ(dirt->GetComponent<zb::SpriteRenderer>()->color.a, 0);
        EXPECT_TRUE(Near(dirt->position(), {at.x, at.y - 2, 0}));
    }
}

struct GiveBackCase {
    const char* name;
    bool fingerUpDuringLock;
};
// GoogleTest finds this overload by argument type and prints the case's name in place of its raw
// bytes.
void PrintTo(const GiveBackCase& c, std::ostream* os) {
    *os << c.name;
}

class PinGivenBack : public PinTest, public ::testing::WithParamInterface<GiveBackCase> {};

TEST_P(PinGivenBack, PinReturnsToTheHandAtTheFade) {
    Object* dirt = f.m->greenDirt.front();
    StartScrape(dirt);
    // Sent while the game is still locked, so the treatment does not react to it as a release.
    if (GetParam().fingerUpDuringLock) f.Release();
    f.HoldUntil([this] { return !GameState::Of(f.w()).isDrag(); });
    // During the drop nothing is held and the pin lies on the dirt.
    f.Step(Frames(1) - 3);
    EXPECT_EQ(f.m->dragObject(), nullptr);
    EXPECT_TRUE(Listed(dirt));
    // The step before stopped 3 frames short of one second; these 4 end one frame past it, so the
    // two checks bracket the end of the drop.
    f.Step(4);
    EXPECT_FALSE(Listed(dirt));
    // Holds in both cases: the pin is given back even when no finger is down.
    EXPECT_EQ(f.m->dragObject(), f.m->pin);
    EXPECT_TRUE(Fixture::AnimatorOn(f.m->pin));
    EXPECT_FLOAT_EQ(f.m->pin->rotation().z, -7);

    const int holdBefore = f.Sounds("Hold Releasing");
    if (GetParam().fingerUpDuringLock) {
        // The release during the lock was not seen: the pin waits at rest,
        // still held, and the next press brings it under the finger.
        EXPECT_TRUE(Near(f.m->pin->position(), Fixture::kPinRest));
        f.PressAt({-4, -4, 0});
    } else {
        f.DragTo({-4, -4, 0}, 3);
    }
    // It keeps the offset of its pick-up.
    EXPECT_TRUE(Near(f.m->pin->position(), Vec3{-4, -4, 0} - kGrab));
    // A second move shows the offset lasts: the finger at (-3, -3.5) puts the pin at (-3.5, -3.6).
    f.DragTo({-3, -3.5f, 0}, 3);
    EXPECT_TRUE(Near(f.m->pin->position(), Vec3{-3, -3.5f, 0} - kGrab));
    f.Release();
    EXPECT_EQ(f.Sounds("Hold Releasing"), holdBefore + 1);
    EXPECT_TRUE(Near(f.m->pin->position(), Fixture::kPinRest));
    EXPECT_EQ(f.m->dragObject(), nullptr);
}

// The last argument names each test after its case, so the names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pin, PinGivenBack,
                         ::testing::Values(GiveBackCase{"FingerStillDown", false},
                                           GiveBackCase{"FingerUpDuringLock", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PinTest, PressOnThePinWhileTheDirtDropsDoesNothing) {
    Object* dirt = f.m->greenDirt.front();
    const Vec3 at = dirt->position();
    StartScrape(dirt);
    f.HoldUntil([this] { return !GameState::Of(f.w()).isDrag(); });
    // Lifts the finger that scraped, so the press below is a new one, made where the pin lies.
    f.Release();
    const int holdBefore = f.Sounds("Hold Releasing");
    f.PressAt({at.x, at.y, 0});
    f.DragTo(at + Vec3{2, -1, 0}, 5);
    EXPECT_EQ(f.m->dragObject(), nullptr);
    EXPECT_TRUE(Near(f.m->pin->position(), {at.x, at.y, 1}));
    f.Release();
    // Letting go with nothing held plays no release sound.
    EXPECT_EQ(f.Sounds("Hold Releasing"), holdBefore);
    EXPECT_TRUE(Near(f.m->pin->position(), {at.x, at.y, 1}));
}

TEST_F(PinTest, LastDirtSendsThePinAwayAndTheScannerArrivesTwoSecondsAfterTheDrop) {
    // Keeps only the front dirt in the list, which makes the scrape below the last one.
    f.m->greenDirt.resize(1);
    StartScrape(f.m->greenDirt.front());
    f.HoldUntil([this] { return !GameState::Of(f.w()).isDrag(); });
    const int taskBefore = f.Sounds("Task Complete");
    f.Step(Frames(1) - 3);
    EXPECT_FALSE(f.m->endParticles->activeSelf());
    f.Step(4); // the drop has ended
    EXPECT_TRUE(f.m->greenDirt.empty());
    EXPECT_EQ(f.Sounds("Task Complete"), taskBefore + 1);
    EXPECT_TRUE(f.m->endParticles->activeSelf());
    EXPECT_EQ(f.m->dragObject(), nullptr);
    EXPECT_FALSE(Fixture::ColliderOn(f.m->pin));

    // One frame past the drop plus Frames(2) - 6 is 5 frames short of the two seconds; the 8
    // frames further down end 3 past them.
    f.Step(Frames(2) - 6);
    EXPECT_FALSE(Near(f.m->scanner->position(), Fixture::kScannerRest));
    EXPECT_TRUE(Near(f.m->pin->position(), {15.31f, -2.64f, 0}));
    f.Step(8);
    EXPECT_TRUE(Near(f.m->scanner->position(), Fixture::kScannerRest));

    // The pin is out of reach for good.
    f.PressAt({15.31f, -2.64f, 0});
    // The pin's collider is off, so a press right on it picks up nothing.
    EXPECT_EQ(f.m->dragObject(), nullptr);
    f.Release();
}

} // namespace
