#pragma once
// Reads a .po source catalogue as the tests need it: each entry's id, its
// translation and whether it is marked fuzzy.
#include "support/helpers.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace zbtest {

struct PoEntry {
    std::string id, str;
    bool fuzzy = false;
};

// The entries of `path`, the header (the empty id) left out.
inline std::vector<PoEntry> ReadPo(const std::string& path) {
    std::vector<PoEntry> out;
    std::istringstream in(ReadFile(path));
    std::string line;
    PoEntry e;
    std::string* into = nullptr;
    bool fuzzy = false;
    auto finish = [&] {
        if (into && !e.id.empty()) out.push_back(e);
        e = PoEntry{};
        into = nullptr;
    };
    // A quoted C string: JSON reads the same escapes the catalogues use.
    auto quoted = [](const std::string& s) {
        return nlohmann::json::parse(s.substr(s.find('"'))).get<std::string>();
    };
    while (std::getline(in, line)) {
        if (line.rfind("#,", 0) == 0 && line.find("fuzzy") != std::string::npos) fuzzy = true;
        if (line.rfind("msgid ", 0) == 0) {
            finish();
            e.fuzzy = fuzzy;
            fuzzy = false;
            e.id = quoted(line);
            into = &e.id;
        } else if (line.rfind("msgstr ", 0) == 0) {
            e.str = quoted(line);
            into = &e.str;
        } else if (!line.empty() && line[0] == '"' && into) {
            *into += quoted(line);
        }
    }
    finish();
    return out;
}

// The codes po/LINGUAS lists.
inline std::vector<std::string> Linguas() {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(ZB_SOURCE_DIR "/po/LINGUAS"));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

} // namespace zbtest
