// The patients are data: each a prefab listed in the treatment's Animals,
// with a card at the same place of the selection's carousel. A new patient
// that misses either side, the shape the treatment reads or a look of its
// face, fails here.
#include "app/session.h"
#include "gameplay/eye.h"
#include "gameplay/face.h"
#include "gameplay/idle_hint.h"
#include "gameplay/panda_manager.h"
#include "menus/selection_manager.h"
#include "platform/render/animator.h"
#include "platform/render/button.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_loader.h"
#include "services/scenes.h"
#include "support/test_world.h"

#include <cctype>
#include <gtest/gtest.h>

namespace {

// Lowers a copy of the text one byte at a time, so the caller's string is unchanged.
std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for a negative value,
    // which a plain char may hold.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Counts by recursion over the whole subtree, `o` itself included. An object adds at most one, and
// one without an Eye still has its children searched.
int EyesUnder(zb::Object& o) {
    int n = o.GetComponent<Eye>() ? 1 : 0;
    for (zb::Object* child : o.children())
        n += EyesUnder(*child);
    return n;
}

// Loads the two scenes into separate worlds, so a test can compare them side by side. Both
// pointers lead into those worlds and are valid only as long as this object lives. A test asserts
// them before use, since a missing component should fail the test and not crash it.
struct Scenes {
    Scenes() {
        zb::SceneLoader::LoadFile(treatment.w(),
                                  app::BuildList(zbtest::BuildTreeContent())[kTreatmentScene]);
        zb::SceneLoader::LoadFile(selection.w(),
                                  app::BuildList(zbtest::BuildTreeContent())[kSelectionScene]);
        patients = treatment.w().FindComponent<PandaManager>();
        carousel = selection.w().FindComponent<SelectionManager>();
    }
    zbtest::TestWorld treatment, selection;
    PandaManager* patients = nullptr;
    SelectionManager* carousel = nullptr;
};

TEST(Patients, TheCarouselOffersTheTreatmentsPatientsInTheirOrder) {
    Scenes s;
    ASSERT_TRUE(s.patients && s.carousel);
    const auto& animals = s.patients->Animals;
    const auto& cards = s.carousel->allButtonsGameobject;
    // The loop below indexes both lists with one counter, so a difference in length has to stop
    // the test here.
    ASSERT_EQ(cards.size(), animals.size());
    EXPECT_EQ(app::PatientCount(zbtest::BuildTreeContent()), static_cast<int>(animals.size()));
    for (size_t i = 0; i < cards.size(); ++i) {
        ASSERT_TRUE(cards[i] && animals[i]) << "entry " << i;
        // Only the card's name is lowered: a card "Panda" matches a patient "panda", but a patient
        // named "Panda" would fail.
        EXPECT_EQ(Lower(cards[i]->name()), animals[i]->name()) << "entry " << i;
        const auto* button = cards[i]->GetComponent<zb::Button>();
        ASSERT_TRUE(button && button->onClick.size() == 1) << cards[i]->name();
        EXPECT_EQ(button->onClick[0].method, "Panda") << cards[i]->name();
        // The cards share one method, and the number alone tells them apart: the third card must
        // pass 2. Reordering one list without the other breaks this.
        EXPECT_EQ(button->onClick[0].intValue, static_cast<int>(i)) << cards[i]->name();
    }
    const auto* hint = s.selection.w().FindComponent<IdleHint>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->tapTargets, cards) << "the idle hand shows a tap on the card shown";
}

TEST(Patients, EachHasTheShapeTheTreatmentReads) {
    Scenes s;
    ASSERT_TRUE(s.patients);
    for (zb::Object* patient : s.patients->Animals) {
        SCOPED_TRACE(patient->name());
        EXPECT_FALSE(patient->activeSelf()) << "hidden until chosen";
        zb::Object* body = patient->GetChild(0);
        ASSERT_TRUE(body);
        EXPECT_LT(body->localScale().x, 1) << "the body grows in";
        // The chair moves out, then children 3 and 4 are hidden by the
        // injections and faded in at the end.
        ASSERT_GE(body->childCount(), 5);
        EXPECT_TRUE(body->GetChild(3)->GetComponent<zb::SpriteRenderer>());
        // Index 4 is the fifth child, which the count check above has made sure of.
        zb::Object* closedMouth = body->GetChild(4);
        EXPECT_FALSE(closedMouth->activeSelf());
        const auto* mouth = closedMouth->GetComponent<zb::SpriteRenderer>();
        ASSERT_TRUE(mouth);
        // Being inactive is not enough: the picture must also start fully transparent, so that a
        // fade-in has something to raise.
        EXPECT_EQ(mouth->color.a, 0);
        EXPECT_GT(EyesUnder(*body), 0) << "eyes that follow the finger";

        // A face with every look, each its own picture of this patient, seen
        // only while its clip plays.
        std::vector<Face*> faces;
        // Looks at direct children only, so a Face placed deeper is not found and the count below
        // fails.
        for (zb::Object* part : body->children())
            if (auto* face = part->GetComponent<Face>()) faces.push_back(face);
        ASSERT_EQ(faces.size(), 1u) << "one face under the body";
        const Face& face = *faces[0];
        for (const zb::ClipPlayer* look :
             {face.blink, face.wince, face.happy, face.smile, face.mouthWide}) {
            ASSERT_TRUE(look);
            EXPECT_EQ(look->pose, zb::PoseKind::Appear) << look->object().name();
            const auto* picture = look->object().GetComponent<zb::SpriteRenderer>();
            ASSERT_TRUE(picture) << look->object().name();
            // rfind with position 0 can match only at the start, so the result is 0 for a sprite
            // that begins with the patient's name and an underscore, and npos for another
            // patient's picture.
            EXPECT_EQ(picture->sprite.rfind(patient->name() + "_", 0), 0u) << picture->sprite;
        }
        EXPECT_EQ(face.smile->object().parent(), closedMouth) << "the smile comes with the mouth";
    }
}

} // namespace
