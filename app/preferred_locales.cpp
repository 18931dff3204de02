/*
 * Asks the browser on a web build, or the process environment elsewhere, and gives both to the
 * same LocalesFromEnvironment lookup.
 */
#include "app/preferred_locales.h"

#include "platform/text/language.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

std::vector<std::string> PreferredLocales() {
#ifdef __EMSCRIPTEN__
    // navigator.languages, joined as LANGUAGE would be ("de-DE:de:en").
    const char* list = emscripten_run_script_string(
        "(navigator.languages && navigator.languages.length ? navigator.languages "
        ": [navigator.language || '']).join(':')");
    std::string joined = list ? list : "";
    // Only LANGUAGE is answered; null for the other names marks them as unset, as getenv does.
    return zb::LocalesFromEnvironment([&joined](const char* name) -> const char* {
        return std::string(name) == "LANGUAGE" ? joined.c_str() : nullptr;
    });
#else
    return zb::LocalesFromEnvironment([](const char* name) { return std::getenv(name); });
#endif
}

} // namespace app
