// Every scene of the game can be the first one (--scene N) and runs a few
// seconds without an error line.
#include "menus/menu_harness.h"

namespace zbtest {

TEST(MenuScenes, EachSceneStartsCleanOnItsOwn) {
    for (int scene = 0; scene < 4; ++scene) {
        MenuRun run;
        run.Launch(scene);
        run.Run(1);
        EXPECT_EQ(run.w().log().ErrorCount(), 0) << "scene " << scene;
        for (const auto& l : run.w().log().lines())
            if (l.level == zb::LogLevel::Error) ADD_FAILURE() << l.text;
    }
}

} // namespace zbtest
