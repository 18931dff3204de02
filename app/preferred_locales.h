#pragma once
// The languages the person at this machine reads, most wanted first, as the
// system gives them: LANGUAGE, LC_ALL, LC_MESSAGES and LANG on a desktop,
// the browser's preferred languages on the web page.
#include <string>
#include <vector>

namespace app {

std::vector<std::string> PreferredLocales();

}
