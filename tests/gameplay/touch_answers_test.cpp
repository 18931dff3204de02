// Touches that nothing takes, on the real treatment scene: the patient, the
// room's things and a tool not ready yet each answer with their pose and
// their own sound; a tool not ready has the idle hint show the next step at
// once. Under any hold, and on anything that takes the touch, there is no
// answer.
#include "gameplay/authored_treatment.h"
#include "gameplay/touch_reaction.h"
#include "platform/core/modal.h"
#include "platform/render/animator.h"

namespace authored {
namespace {

struct Answer {
    const char* what;
    const char* sound;
};
// Where a child taps: the patient's ears, the room's things, the brush that
// has no paste yet.
constexpr Answer kAnswers[] = {{"ears", "Giggle"},
                               {"window cloud", "Room Boing"},
                               {"tooth picture", "Room Boing"},
                               {"plant", "Room Boing"},
                               {"Brush", "Not Yet"}};
const char* const kAnswerSounds[] = {"Giggle", "Room Boing", "Not Yet"};

Object* Thing(Scene& s, const std::string& what) {
    if (what == "ears")
        for (Object* part : s.Patient()->GetChild(0)->children())
            if (part->name() == "ears") return part;
    if (what == "Brush") return s.m->brush;
    return s.t.w().Find(what);
}

int AnswerSounds(Scene& s) {
    int n = 0;
    for (const char* name : kAnswerSounds)
        n += s.Count(name);
    return n;
}

TEST(TouchAnswers, EachUntakenTouchIsAnsweredWithItsPoseAndSound) {
    Scene s;
    s.ToolsIn();
    Object* hand = s.t.w().Find("idleHand");
    ASSERT_TRUE(hand);
    for (const Answer& a : kAnswers) {
        SCOPED_TRACE(a.what);
        Object* o = Thing(s, a.what);
        ASSERT_TRUE(o);
        const int before = s.Count(a.sound);
        const Vec3 at = a.what == std::string("Brush") ? Centre(o) : o->position();
        s.t.DownAt(at);
        s.t.Step();
        s.t.UpAt(at);
        s.t.Step();
        EXPECT_EQ(s.Count(a.sound), before + 1);
        EXPECT_EQ(s.m->dragObject(), nullptr);
        // Its pose plays: the reaction's ClipPlayer.
        zb::ClipPlayer* clip = nullptr;
        for (Object* p = o; p && !clip; p = p->parent())
            if (auto* r = p->GetComponent<TouchReaction>()) clip = r->clip;
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->isPlaying());
        if (a.sound == std::string("Not Yet")) {
            // The next step (the tube onto the brush) is shown at once.
            s.t.Step(3);
            EXPECT_TRUE(hand->activeSelf());
        }
        s.t.Run(0.7); // each sound has ended before the next tap
    }
}

TEST(TouchAnswers, NoAnswerUnderAHoldOrWhereSomethingTakesTheTouch) {
    Scene s;
    s.ToolsIn();
    {
        const zb::ModalHold hold = s.t.w().modal().Hold("test panel");
        for (const Answer& a : kAnswers) {
            Object* o = Thing(s, a.what);
            const Vec3 at = a.what == std::string("Brush") ? Centre(o) : o->position();
            s.t.DownAt(at);
            s.t.Step();
            s.t.UpAt(at);
            s.t.Step();
        }
    }
    EXPECT_EQ(AnswerSounds(s), 0);

    // The tube takes its touch; and the brush, once it has paste, is a tool.
    s.Tap(s.m->paste);
    EXPECT_EQ(AnswerSounds(s), 0);
    s.PasteOnBrush();
    s.t.UpAt(Centre(s.m->brushColl));
    s.t.Step();
    s.t.Run(4.2);
    s.Grab(Centre(s.m->brush));
    EXPECT_EQ(s.m->dragObject(), s.m->brush);
    s.t.UpAt(Centre(s.m->brush));
    s.t.Step();
    s.t.Run(0.7);
    s.Tap(s.m->brush);
    EXPECT_EQ(AnswerSounds(s), 0);
}

// The open-mouth button sleeps (drawn grey) until its phase, and one hand
// only ever shows a step: the idle hint's (the button's own indicator is a
// glow).
TEST(TouchAnswers, TheOpenMouthButtonSleepsUntilItsPhaseAndOneHandShows) {
    Scene s;
    s.ToolsIn();
    auto* button = s.m->openMouthBtn->GetComponent<zb::SpriteRenderer>();
    ASSERT_TRUE(button);
    EXPECT_LT(button->color.r, 0.7f);
    EXPECT_EQ(button->color.a, 1.0f);
    s.Tap(s.m->openMouthBtn);
    EXPECT_EQ(s.Count("Not Yet"), 1);
    EXPECT_EQ(s.Count("Click"), 1) << "only the brushing button's";
    s.m->openMouthBtn->GetComponent<zb::Collider2D>()->SetEnabled(true);
    s.t.Step();
    EXPECT_EQ(button->color.r, 1.0f);

    int hands = 0;
    for (Object* o : s.t.w().AllObjects())
        if (auto* sprite = o->GetComponent<zb::SpriteRenderer>())
            hands += sprite->sprite == "hint_hand.svg";
    EXPECT_EQ(hands, 1);
}

} // namespace
} // namespace authored
