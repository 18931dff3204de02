#pragma once
// Optional settings of the outside world (store host, analytics start-up,
// local ad network), read from settings.json in the data directory. Missing
// keys take the caller's default; a corrupt file, or anything but a plain
// file of at most kMaxFileBytes, is logged and ignored.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace zb {

class Log;

class Settings {
public:
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;
    void Load(const std::string& path, Log& log);
    void Set(const std::string& key, nlohmann::json value) { values_[key] = std::move(value); }
    std::string GetString(const std::string& key, const std::string& fallback) const;
    double GetNumber(const std::string& key, double fallback) const;
    bool GetBool(const std::string& key, bool fallback) const;

private:
    nlohmann::json values_ = nlohmann::json::object();
};

} // namespace zb
