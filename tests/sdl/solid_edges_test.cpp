// A background whose outermost pixels the rasteriser left a hair
// see-through is made opaque, and so drawn as a plain copy; a sprite with a
// real soft or transparent edge is left as it is.
#include "platform/backends/sdl/solid_edges.h"
#include "platform/backends/sdl/sprite_cache.h"
#include "platform/backends/sdl/surface_target.h"
#include "platform/services/log.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(SolidEdges, OnlyANearlyOpaqueRingAroundAnOpaqueSpriteIsMadeOpaque) {
    struct Case {
        const char* what;
        int x, y;       // the pixel changed from opaque
        uint32_t alpha; // to this
        bool solidified;
    };
    const Case cases[] = {{"the last column a hair see-through", 5, 2, 0xfa, true},
                          {"a corner", 5, 3, 0xf0, true},
                          {"a soft edge", 0, 1, 0xc0, false},
                          {"a hole inside", 2, 2, 0xfe, false},
                          {"opaque already", 1, 1, 0xff, false}};
    for (const Case& c : cases) {
        std::vector<uint32_t> px(6 * 4, 0xff336699u);
        px[static_cast<size_t>(c.y) * 6 + c.x] = c.alpha << 24 | 0x112233u;
        const std::vector<uint32_t> before = px;
        EXPECT_EQ(zb::sdl::SolidifyEdges(px.data(), 6, 4), c.solidified) << c.what;
        for (size_t i = 0; i < px.size(); ++i)
            EXPECT_EQ(px[i], c.solidified ? before[i] | 0xff000000u : before[i]) << c.what;
    }
}

// At 1920x1080 the game's backgrounds are rasterised a little wider than
// their art reaches; they still count as opaque.
TEST(SolidEdges, TheBackgroundsAreOpaqueAtAFullHdWindowsScale) {
    std::string error;
    auto target = zb::sdl::SurfaceTarget::Create(16, 16, error);
    ASSERT_TRUE(target) << error;
    zb::sdl::SpriteCache sprites(target->renderer(), ZB_CONTENT_DIR "/sprites", false);
    zb::Log log;
    for (const char* name : {"bg_treatment.svg", "bg_selection.svg", "bg_menu.svg"}) {
        const zb::sdl::SpriteRegion* r = sprites.Get(name, 1921, 1080, log);
        ASSERT_TRUE(r) << name;
        EXPECT_TRUE(r->opaque) << name;
    }
    const zb::sdl::SpriteRegion* tool = sprites.Get("syringe.svg", 261, 70, log);
    ASSERT_TRUE(tool);
    EXPECT_FALSE(tool->opaque) << "a sprite on transparent ground stays see-through";
}

} // namespace
