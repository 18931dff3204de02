/*
 * Reads a JSON object into a key-value store and answers typed lookups from it. Load reports a bad
 * file to the log and leaves the store as it was. The getters check the stored type at each
 * lookup, so a wrongly typed value gives the caller's fallback.
 */
#include "platform/services/settings.h"

#include "platform/services/log.h"
#include "platform/services/regular_file.h"

namespace zb {

void Settings::Load(const std::string& path, Log& log) {
    std::string text;
    int err = 0;
    const FileProblem problem = ReadRegularFile(path, kMaxFileBytes, true, text, &err);
    if (problem == FileProblem::Missing) return;
    if (problem != FileProblem::None) {
        log.Error("Settings file " + path + " " + DescribeFileProblem(problem, err, kMaxFileBytes) +
                  "; using defaults");
        return;
    }
    // With exceptions off, a syntax error yields a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log.Error("Settings file " + path + " is not a JSON object; using defaults");
        return;
    }
    // Merges into the store: keys in the file replace earlier values, others stay.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        values_[it.key()] = it.value();
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_string() ? it->get<std::string>() : fallback;
}

double Settings::GetNumber(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    // Accepts integers as well as fractions, but not a number in quotes.
    return it != values_.end() && it->is_number() ? it->get<double>() : fallback;
}

bool Settings::GetBool(const std::string& key, bool fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

} // namespace zb
