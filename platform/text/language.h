#pragma once
// Which language to show: locale names as the system and the browser give
// them ("de_DE.UTF-8", "pt-BR", "fr_CH@euro", "C") matched against the codes
// of the catalogues the game has ("de", "pt_BR").
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zb {

// The language every text is written in; it needs no catalogue.
inline constexpr const char* kSourceLanguage = "en";

// The offered code that `locale` asks for, or "" when none: the full
// language_TERRITORY first, then the language alone, then any territory of
// that language (a Portuguese reader is better served by Brazilian
// Portuguese than by English).
std::string MatchLanguage(std::string_view locale, const std::vector<std::string>& offered);

// The locales the environment asks for, in order of preference: the
// LANGUAGE list (unless the locale is explicitly "C" or "POSIX"), then the
// first set of LC_ALL, LC_MESSAGES and LANG.
std::vector<std::string>
LocalesFromEnvironment(const std::function<const char*(const char*)>& getenv);

// The first offered code any of `locales` asks for; the source language
// when none does.
std::string PickLanguage(const std::vector<std::string>& locales,
                         const std::vector<std::string>& offered);

} // namespace zb
