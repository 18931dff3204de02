#pragma once
// Finds the font for text labels at run time: DejaVu Sans Bold from Debian's
// fonts-dejavu-core where it usually lives, else whatever fontconfig offers
// for it.
#include <string>

namespace zb::sdl {

// The font file's path, or empty with `error` saying what to install.
std::string FindFont(std::string& error);

} // namespace zb::sdl
