// The local ad network's settings: the --ads list, and the range checks for
// values from a settings file.
#include "platform/sdk/local_ad_core.h"
#include "platform/sdk/local_ads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace zb {

namespace {

// Strips spaces and tabs only; text made of nothing else becomes empty.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool ReadNumber(const std::string& text, double min, double max, double& out) {
    // strtod consumes nothing of an empty text, so the end test below would pass and read it as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "0.5s" stops at the "s" and is refused. NaN needs the
    // isfinite test, as it would pass both range comparisons. `out` keeps its value on failure.
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < min || v > max) return false;
    out = v;
    return true;
}

std::string Shown(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Brings `value` into [min, max]; a value that is not a number takes `fallback`.
void Clamp(double& value, double min, double max, double fallback, const char* what,
           std::vector<std::string>& warnings) {
    // NaN is tested first because min and max cannot order it; it also differs from itself, so the
    // warning still follows. Infinity ends at the nearer limit. A fill rate of 1.5 becomes 1, with
    // a warning naming both.
    double fixed = std::isnan(value) ? fallback : std::min(std::max(value, min), max);
    if (fixed == value) return;
    warnings.push_back("Local ad network: " + std::string(what) + " " + Shown(value) +
                       " is out of range " + Shown(min) + ".." + Shown(max) + "; using " +
                       Shown(fixed));
    value = fixed;
}

} // namespace

bool ParseLocalAdSettings(const std::string& text, LocalAdSettings& settings, std::string* error) {
    // Entries are written to a copy, so one bad entry late in the list leaves `settings` as it
    // was. When a key is repeated, the last one wins.
    LocalAdSettings out = settings;
    auto fail = [error](const std::string& why) {
        if (error) *error = "--ads: " + why;
        return false;
    };
    if (Trim(text).empty()) return true;
    size_t start = 0;
    // The `<=` lets a trailing comma yield one more, empty item, so "fill=1," is refused as an
    // empty entry. After the last item `start` is set past the size to end the loop.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
        // Splits at the first "=" only, so "message=a=b" gives the message "a=b".
        size_t eq = item.find('=');
        std::string key = Trim(item.substr(0, eq));
        if (eq == std::string::npos)
            return fail(key.empty() ? "empty entry" : "'" + key + "' needs a value (key=value)");
        std::string value = Trim(item.substr(eq + 1));
        if (key == "fill") {
            if (!ReadNumber(value, 0, 1, out.fillRate))
                return fail("fill expects a number from 0 to 1, got '" + value + "'");
        } else if (key == "latency") {
            if (!ReadNumber(value, 0, 60, out.latency))
                return fail("latency expects seconds from 0 to 60, got '" + value + "'");
        } else if (key == "message") {
            if (value.empty()) return fail("message must not be empty");
            out.failMessage = value;
        } else if (key == "panel") {
            if (value != "0" && value != "1")
                return fail("panel expects 0 or 1, got '" + value + "'");
            out.testPanel = value == "1";
        } else {
            return fail("unknown setting '" + key + "' (one of: fill, latency, message, panel)");
        }
    }
    settings = out;
    return true;
}

namespace detail {

void ClampLocalAdSettings(LocalAdSettings& s, std::vector<std::string>& warnings) {
    const LocalAdSettings defaults;
    Clamp(s.fillRate, 0, 1, defaults.fillRate, "fill rate", warnings);
    Clamp(s.latency, 0, 60, defaults.latency, "latency", warnings);
    Clamp(s.closeDelay, 0, 600, defaults.closeDelay, "close delay", warnings);
    Clamp(s.adLength, 0, 600, defaults.adLength, "ad length", warnings);
    // Replaced without a warning. An empty text cannot stay, because the core reads an empty
    // message as a load that succeeded.
    if (s.failMessage.empty()) s.failMessage = defaults.failMessage;
}

} // namespace detail

} // namespace zb
