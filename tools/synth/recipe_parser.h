#pragma once
// Reads a sound recipe (the format is described in RECIPES.md beside this
// file) into a Recipe. Errors name the recipe and the line:
//   "click.txt:7: unknown wave 'sinus' (sine, square, triangle, saw, noise)".
#include <optional>
#include <string>
#include <string_view>

#include "tools/synth/sound_event.h"

namespace zb::synth {

// `name` is the file name used in error messages.
std::optional<Recipe> ParseRecipe(std::string_view text, const std::string& name,
                                  std::string* error);

std::optional<Recipe> LoadRecipe(const std::string& path, std::string* error);

} // namespace zb::synth
