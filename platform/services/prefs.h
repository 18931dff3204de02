#pragma once
// Persisted integer preferences in one JSON file. Every change is written at
// once and durably: a temporary file of its own (so that two copies of the
// game on one folder never share one), fsync, rename over the old one, fsync
// of the folder; the last write wins. A corrupt, oversized or unreadable file
// is logged and treated as empty; a corrupt or oversized one is first moved
// aside to "<file>.corrupt".
#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace zb {

class Log;

class Prefs {
public:
    // Far more than any preferences hold: such a file is not read.
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;
    // An empty path keeps the preferences in memory only.
    Prefs(Log& log, std::string path);
    bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
    int GetInt(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    // Forgets every preference and removes the file (a later change writes
    // a new one). False, logged, when the file stays.
    bool DeleteAll();
    // Empty when the preferences live in memory only (none given, or a file
    // that had to be refused).
    const std::string& path() const { return path_; }
    const std::map<std::string, int>& values() const { return values_; }
    // Told of every change (the trace writer).
    std::function<void(const std::string&, int)> onChange;

private:
    void Load();
    void KeepCorrupt(const std::string& why);
    void KeepUnreadable(int err);
    bool Save();
    Log& log_;
    std::string path_;
    std::map<std::string, int> values_;
    bool unsaved_ = false; // the last write failed
};

} // namespace zb
