// The figures zb_limits prints, in order: one row each, defined in a file of
// its own.
#include "limits.h"

namespace zblimits {

Result FirstFrame(Context&);
Result WindowMemory(Context&);
Result IdleCpu(Context&);
Result WindowRate(Context&);
Result InstallSize(Context&);
Result DrawVsRaw(Context&);
int DrawVsRawInner(int argc, char** argv);

const std::vector<Figure>& Figures() {
    static const std::vector<Figure> figures = {
        {"first presented frame", FirstFrame},
        {"peak memory, a whole windowed round", WindowMemory},
        {"idle CPU, 10 s in the selection scene", IdleCpu},
        {"frames a second and CPU in a window", WindowRate},
        {"stripped binary + content + sounds", InstallSize},
        {"drawing vs raw SDL calls of the same frame", DrawVsRaw, DrawVsRawInner},
    };
    return figures;
}

} // namespace zblimits
