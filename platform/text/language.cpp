/*
 * Reduces locale names to a lower-case language and territory and compares them with the codes on
 * offer. LocalesFromEnvironment builds the list of wishes, and PickLanguage passes them in order
 * to MatchLanguage until one gives a code. No state is kept between calls.
 */
#include "platform/text/language.h"

#include <algorithm>
#include <cctype>

namespace zb {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char may hold.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "de_DE.UTF-8@euro" -> language "de", territory "de"; "pt-BR" alike.
void Split(std::string_view locale, std::string& language, std::string& territory) {
    // The suffix goes first, or the hyphen in "C.UTF-8" would be taken for the separator.
    const size_t cut = locale.find_first_of(".@");
    if (cut != std::string_view::npos) locale = locale.substr(0, cut);
    const size_t sep = locale.find_first_of("_-");
    language = Lower(locale.substr(0, sep));
    territory = sep == std::string_view::npos ? "" : Lower(locale.substr(sep + 1));
}

} // namespace

// The code comes back as spelled in `offered`. With "pt_BR" and "pt" on offer, "pt_PT" gives "pt";
// with "pt_BR" alone it gives that.
std::string MatchLanguage(std::string_view locale, const std::vector<std::string>& offered) {
    std::string language, territory;
    Split(locale, language, territory);
    if (language.empty() || language == "c" || language == "posix") return {};
    std::string bare, other;
    for (const std::string& code : offered) {
        std::string l, t;
        Split(code, l, t);
        if (l != language) continue;
        // Two empty territories are equal too, so "de" finds "de" here.
        if (t == territory) return code;
        if (t.empty() && bare.empty()) bare = code;
        if (other.empty()) other = code;
    }
    // The language alone is preferred to another territory of it.
    return bare.empty() ? other : bare;
}

std::vector<std::string>
LocalesFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    auto get = [&](const char* name) {
        const char* v = getenv(name);
        return std::string(v ? v : "");
    };
    std::string locale;
    // A variable set to nothing counts as unset, and the next one is asked.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = get(name);
        if (!locale.empty()) break;
    }
    std::vector<std::string> out;
    if (locale == "C" || locale == "POSIX") return out;
    const std::string list = get("LANGUAGE");
    size_t start = 0;
    // Empty items are skipped: "de::fr" gives "de" and "fr".
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        if (end > start) out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    if (!locale.empty()) out.push_back(locale);
    return out;
}

std::string PickLanguage(const std::vector<std::string>& locales,
                         const std::vector<std::string>& offered) {
    for (const std::string& l : locales) {
        std::string code = MatchLanguage(l, offered);
        if (!code.empty()) return code;
    }
    return kSourceLanguage;
}

} // namespace zb
