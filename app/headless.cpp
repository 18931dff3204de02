#include "app/headless.h"

#include "app/autoplay.h"
#include "app/session.h"

#include <cstdio>

namespace app {

int RunHeadless(const Options& options, const std::function<void(Session&)>& onStart) {
    std::string error;
    auto session = Session::Create(options, {}, error);
    if (!session) {
        std::fprintf(stderr, "zunderbay: %s\n", error.c_str());
        return 1;
    }
    if (options.autoplay) session->AddDriver(MakeAutoplay(options));
    if (onStart) onStart(*session);
    constexpr double kStep = 1.0 / 60.0;
    while (session->Frame(kStep)) {
    }
    session->Finish();
    // A fatal error has already reached stderr as an error line.
    return session->exitCode();
}

} // namespace app
