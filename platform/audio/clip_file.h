#pragma once
// How long a clip file plays, whichever of the game's two clip formats it is
// in: WAVE (short effects) or Ogg Vorbis (music, longer effects). The format
// is told by the file's first bytes, not its name.
#include <optional>
#include <string>

namespace zb {

std::optional<double> ReadClipSeconds(const std::string& path, std::string* error = nullptr);

} // namespace zb
