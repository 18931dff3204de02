#include "app/autoplay.h"

namespace app {

namespace {

class IdleBot : public Driver {
public:
    void BeforeFrame(Session&) override {}
};

} // namespace

std::unique_ptr<Driver> MakeAutoplay(const Options&) { return std::make_unique<IdleBot>(); }

} // namespace app
