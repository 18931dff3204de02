// The animal selection: the carousel's arrows over the four animals and the
// choice of a patient.
#include "menus/loading_scene.h"
#include "menus/menu_harness.h"
#include "menus/selection_manager.h"
#include "menus/setting_handler.h"
#include "platform/render/animator.h"
#include "platform/render/button.h"

namespace zbtest {
namespace {

const std::string kCanvas = "SelectionCanvas/";
const char* const kAnimals[] = {"Panda", "Tiger", "Hippo", "Bunny"};

// Tells whether the button would react, not whether it is on screen.
bool Interactable(MenuRun& run, const std::string& arrow) {
    return run.Get(kCanvas + arrow).GetComponent<zb::Button>()->interactable;
}

// The one animal on show, or "" when not exactly one is.
std::string ShownAnimal(MenuRun& run) {
    std::string shown;
    int count = 0;
    for (const char* a : kAnimals)
        if (run.Shown(kCanvas + a)) {
            shown = a;
            ++count;
        }
    // Two cards on show at once also give the empty string, so a step that forgets to hide the old
    // card fails the test.
    return count == 1 ? shown : "";
}

} // namespace

TEST(Selection, ArrowsWalkTheFourAnimalsAndClickEveryTime) {
    MenuRun run;
    run.Launch(2);
    EXPECT_EQ(ShownAnimal(run), "Panda");
    EXPECT_FALSE(Interactable(run, "LeftArrow"));
    EXPECT_TRUE(Interactable(run, "RightArrow"));

    // A tap on an inert arrow is no tap at all: no click, no change.
    struct Step {
        const char* arrow;
        const char* shown;
        bool leftLive, rightLive, clicked;
    };
    // The cards are numbered 0 to 3. Three taps to the right go from Panda (0) to Bunny (3), where
    // the right arrow goes inert and a fourth tap changes nothing. The way back mirrors it: three
    // taps to Panda, then one without effect.
    const Step steps[] = {
        {"RightArrow", "Tiger", true, true, true},  {"RightArrow", "Hippo", true, true, true},
        {"RightArrow", "Bunny", true, false, true}, {"RightArrow", "Bunny", true, false, false},
        {"LeftArrow", "Hippo", true, true, true},   {"LeftArrow", "Tiger", true, true, true},
        {"LeftArrow", "Panda", false, true, true},  {"LeftArrow", "Panda", false, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.arrow) + " to " + s.shown);
        // Stops the click of the tap before, so that a playing click can only come from this step.
        run.Silence("Click");
        run.Tap(kCanvas + s.arrow);
        EXPECT_EQ(ShownAnimal(run), s.shown);
        EXPECT_EQ(Interactable(run, "LeftArrow"), s.leftLive);
        EXPECT_EQ(Interactable(run, "RightArrow"), s.rightLive);
        EXPECT_EQ(run.Playing("Click"), s.clicked);
    }
}

// The arrows follow the carousel's own list: a fifth animal is reached and
// the right arrow goes inert only there.
TEST(Selection, ArrowsReachTheEndOfALongerCarousel) {
    // Built by hand without the scene file, which has just four animals. What the scene would set
    // has to be set here: one active card, the list in order, and a left arrow that starts inert.
    TestWorld t;
    zb::Object& canvas = t.w().CreateObject("canvas");
    auto& carousel = canvas.AddComponent<SelectionManager>();
    for (int i = 0; i < 5; ++i) {
        zb::Object& card = t.w().CreateObject("card " + std::to_string(i), &canvas);
        card.SetActive(i == 0);
        carousel.allButtonsGameobject.push_back(&card);
    }
    carousel.left = &t.w().CreateObject("left", &canvas);
    carousel.right = &t.w().CreateObject("right", &canvas);
    carousel.left->AddComponent<zb::Button>().interactable = false;
    auto& right = carousel.right->AddComponent<zb::Button>();
    // The right arrow must still be live before each of the cards 1 to 4. An end fixed at four
    // animals would make it inert on card 3 and fail the check before card 4.
    for (int shown = 1; shown < 5; ++shown) {
        EXPECT_TRUE(right.interactable) << "before card " << shown;
        // Called directly and not by a tap, so the carousel moves on even if the arrow is wrongly
        // inert, and the checks around it report that.
        carousel.NextLevelInterface(true);
        EXPECT_TRUE(carousel.allButtonsGameobject[static_cast<size_t>(shown)]->activeSelf());
    }
    EXPECT_FALSE(right.interactable);
    EXPECT_TRUE(carousel.left->GetComponent<zb::Button>()->interactable);
}

TEST(Selection, ChoosingAnAnimalGoesToTheTreatmentAfterAWhile) {
    MenuRun run;
    run.Launch(2);
    run.Tap(kCanvas + "RightArrow");
    run.Tap(kCanvas + "RightArrow");
    run.Tap(kCanvas + "Hippo");

    EXPECT_TRUE(run.Playing("SelectLevel"));
    // The index in the carousel, counted from 0: Panda 0, Tiger 1, Hippo 2.
    EXPECT_EQ(GameState::Of(run.w()).selectedAnimal, 2);
    EXPECT_EQ(run.Reports("AnimalSelection", "LevelsSelected", "SelectionScene Hippo"), 1);
    EXPECT_TRUE(run.w().log().Contains("SelectionScene Hippo"));
    EXPECT_TRUE(run.Shown("EndParticle"));
    // Both arrows and the settings button go away and the card's own button is disabled, so
    // nothing can change the choice or make it twice during the wait.
    EXPECT_FALSE(run.Shown(kCanvas + "LeftArrow"));
    EXPECT_FALSE(run.Shown(kCanvas + "RightArrow"));
    EXPECT_FALSE(run.Shown("SettingsCanvas/SettingsButton"));
    zb::Object& hippo = run.Get(kCanvas + "Hippo");
    EXPECT_FALSE(hippo.GetComponent<zb::Button>()->enabled());
    EXPECT_FALSE(hippo.GetComponent<zb::Animator>()->enabled());

    // Brackets the delay: still the selection after 1.1 s, the loading screen after 1.25 s. That
    // screen then goes on to the scene in sceneInd, here 3, within another 4.1 s.
    run.Run(1.1);
    EXPECT_EQ(run.scene(), 2);
    run.Run(0.15);
    EXPECT_EQ(run.scene(), 1);
    EXPECT_EQ(GameState::Of(run.w()).sceneInd, 3);
    run.Run(4.1);
    EXPECT_EQ(run.scene(), 3);
}

TEST(Selection, ArrowsAndAnimalsIgnoreTheLockedInput) {
    MenuRun run;
    run.Launch(2);
    // Kept in a variable through both taps and the wait, so the input is locked for the whole
    // test.
    auto hold = run.w().modal().Hold("test");
    run.Tap(kCanvas + "RightArrow");
    run.Tap(kCanvas + "Panda");
    EXPECT_EQ(ShownAnimal(run), "Panda");
    EXPECT_FALSE(run.Playing("Click"));
    EXPECT_FALSE(run.Playing("SelectLevel"));
    // Longer than the 1.25 s within which a real choice leaves the scene, so a choice that slipped
    // through would show.
    run.Run(2);
    EXPECT_EQ(run.scene(), 2);
}

} // namespace zbtest
