// The figures zb_limits prints, in order: one row each, defined in a file of
// its own.
#include "limits.h"

namespace zblimits {

// These declarations stand in for a header: each must match its definition in namespace zblimits
// exactly, or the program fails to link once the table takes its address.
Result FirstFrame(Context&);
Result FirstStart(Context&);
Result WindowMemory(Context&);
Result IdleCpu(Context&);
Result IdleScreens(Context&);
Result WindowRate(Context&);
Result Round1080(Context&);
Result InstallSize(Context&);
Result DrawVsRaw(Context&);
// Has the signature of Figure::inner, not run: it is entered in the child process started with
// `--inner`, so it gets plain arguments and no Context.
int DrawVsRawInner(int argc, char** argv);
Result TweenStep(Context&);
Result TweenRestart(Context&);
Result HeadlessRound(Context&);
Result TreatmentLogic(Context&);
Result FrameAllocations(Context&);

// The table is built on the first call and lives until exit, so callers may keep the reference or
// pointers to its rows.
const std::vector<Figure>& Figures() {
    // A row with two values leaves `inner` null through its default initializer.
    static const std::vector<Figure> figures = {
        {"first presented frame", FirstFrame},
        {"first start ever, 1st and 60th present", FirstStart},
        {"peak memory, a whole windowed round", WindowMemory},
        {"idle CPU, 10 s in the selection scene", IdleCpu},
        {"idle CPU, every waiting screen, two sizes", IdleScreens},
        {"frames a second and CPU in a window", WindowRate},
        {"a self-played round at 1920x1080", Round1080},
        {"stripped binary + content + sounds", InstallSize},
        {"drawing vs raw SDL calls of the same frame", DrawVsRaw, DrawVsRawInner},
        {"tween step, 10,000 live float tweens", TweenStep},
        {"tween step, 10,000 tweens ending and restarting", TweenRestart},
        {"a headless round, game time per wall time", HeadlessRound},
        {"logic frame of the settled treatment", TreatmentLogic},
        {"heap allocations per frame", FrameAllocations},
    };
    return figures;
}

} // namespace zblimits
