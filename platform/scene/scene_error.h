#pragma once
// A scene file that cannot be loaded: the message names the file, the object
// path and the field. Nothing of such a file is left in the world.
#include <stdexcept>
#include <string>

namespace zb {

struct SceneError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace zb
