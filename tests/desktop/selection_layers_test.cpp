// The selection as a child sees it: the arrows stand on plain wall beside the
// patient, never over a chair or a plant, whether they are live or greyed
// (a greyed arrow is see-through, so whatever stood behind it would show).
#ifdef ZB_HAVE_SDL
#include "desktop/ink_probe.h"
#include "menus/selection_manager.h"
#include "platform/scene/scene_loader.h"
#include "support/test_world.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Loads the selection scene into a test world, brings up the first and then the last patient, and
// examines the arrows in the frame's draw list. An arrow has to pass two checks: its rectangle
// must not meet the patient's card, and the pixels it covers must share one colour. For the
// second, the probe gets the frame without the arrow and the place where the arrow belongs, so the
// world must have been stepped and the draw list built before it.
bool Overlap(const zb::DrawItem& a, const zb::DrawItem& b) {
    return std::abs(a.center.x - b.center.x) * 2 < a.size.x + b.size.x &&
           std::abs(a.center.y - b.center.y) * 2 < a.size.y + b.size.y;
}

TEST(SelectionLayers, TheArrowsStandOnPlainWallBesideThePatient) {
    zbtest::InkProbe probe("");
    ASSERT_TRUE(probe.ready());
    zbtest::TestWorld t;
    zb::SceneLoader::LoadFile(t.w(), ZB_CONTENT_DIR "/scenes/selection.json");
    t.Step();
    SelectionManager* selection = nullptr;
    for (zb::Object* o : t.w().AllObjects())
        if (auto* s = o->GetComponent<SelectionManager>()) selection = s;
    ASSERT_TRUE(selection);
    const int last = static_cast<int>(selection->allButtonsGameobject.size()) - 1;

    // With four buttons last is 3, so shown is 0, then 3, and 6 ends the loop.
    for (int shown = 0; shown <= last; shown += last) { // each end greys one arrow
        // The first pass skips this; the second goes on in the same world until the last patient
        // is up.
        while (selection->LevelIndex < shown)
            selection->NextLevelInterface(true);
        t.Step();
        zb::DrawList list;
        zb::BuildDrawList(t.w(), list);
        const zb::DrawItem* card = nullptr;
        for (const zb::DrawItem& item : list.items)
            if (item.name.find("_card.svg") != std::string_view::npos) card = &item;
        ASSERT_TRUE(card) << "patient " << shown << " is shown";
        int arrows = 0;
        for (size_t i = 0; i < list.items.size(); ++i) {
            const zb::DrawItem& arrow = list.items[i];
            if (arrow.name.rfind("arrow_", 0) != 0) continue;
            ++arrows;
            std::string what = std::string(arrow.name) + " with patient " + std::to_string(shown);
            EXPECT_FALSE(Overlap(arrow, *card)) << what << " overlaps the patient's card";
            zb::DrawList without = list;
            // With the arrow taken out, index i is the gap it left, which tells the probe where in
            // the order to draw it. Erasing from a copy keeps list, and the card pointer into it,
            // intact.
            without.items.erase(without.items.begin() + static_cast<std::ptrdiff_t>(i));
            zbtest::Ink ink = probe.Of(without, i, arrow, t.log());
            ASSERT_FALSE(ink.pixels.empty()) << what << " is not seen";
            zbtest::Plainness p = zbtest::PlainnessOf(ink);
            EXPECT_EQ(p.off, 0u) << what << " stands on " << p.off << " of " << ink.pixels.size()
                                 << " pixels that are not the wall's " << zbtest::Hex(p.plain)
                                 << " (such as " << zbtest::Hex(p.worst) << ")";
        }
        EXPECT_EQ(arrows, 2) << "patient " << shown;
    }
}

} // namespace
#endif
