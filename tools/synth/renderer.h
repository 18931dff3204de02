#pragma once
// Turns a parsed recipe into 16-bit samples at the recipe's rate.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/synth/sound_event.h"

namespace zb::synth {

// Fails (nullopt and a reason) for a mix that is silent, or that would clip
// when the recipe asks for no `peak` scaling.
std::optional<std::vector<int16_t>> Render(const Recipe& recipe, std::string* error);

} // namespace zb::synth
