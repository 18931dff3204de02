#pragma once
// Finds the font for text labels at run time: DejaVu Sans Bold, copied into
// the content's fonts/ folder at build time, else from Debian's
// fonts-dejavu-core where it usually lives, else whatever fontconfig offers
// for it.
#include <string>

namespace zb::sdl {

// The file name of the font inside the content's fonts/ folder.
inline constexpr const char* kContentFont = "fonts/DejaVuSans-Bold.ttf";

// The font file's path, or empty with `error` saying what to install.
std::string FindFont(const std::string& contentDir, std::string& error);

} // namespace zb::sdl
