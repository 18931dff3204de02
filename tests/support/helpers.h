#pragma once
// Helpers every test may use, engine or game: a temporary folder, files and
// traces read back, and a float-tolerant comparison of points.
#include "platform/core/math.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace zbtest {

// A fresh temporary folder, removed with the object.
struct TempDir {
    explicit TempDir(const std::string& name) {
        path = std::filesystem::temp_directory_path() /
               ("zb_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        if (!keep) std::filesystem::remove_all(path);
    }
    std::string operator/(const std::string& f) const { return (path / f).string(); }
    std::filesystem::path path;
    bool keep = false; // left behind to look into a failure
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<nlohmann::json> ReadJsonLines(const std::string& path) {
    std::vector<nlohmann::json> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(nlohmann::json::parse(line));
    return out;
}

// One line of a trace file, with the field most checks look for: the
// sound's, the log line's or the scene's ("name", "text", "index").
struct TraceLine {
    int frame = 0;
    std::string kind, op, name;
    nlohmann::json json;
};

// The lines of `kind` (every line when empty) of a trace file.
inline std::vector<TraceLine> ReadTrace(const std::string& path, const std::string& kind = "") {
    std::vector<TraceLine> out;
    for (const auto& j : ReadJsonLines(path)) {
        TraceLine line;
        line.kind = j.value("kind", "");
        if (!kind.empty() && line.kind != kind) continue;
        line.frame = j.value("frame", 0);
        line.op = j.value("op", "");
        line.name = j.contains("name")    ? j["name"].get<std::string>()
                    : j.contains("text")  ? j["text"].get<std::string>()
                    : j.contains("index") ? std::to_string(j["index"].get<int>())
                                          : "";
        line.json = j;
        out.push_back(std::move(line));
    }
    return out;
}

// Equal on every axis to within `eps`: float rounding of a few operations
// by default.
inline testing::AssertionResult Near(const zb::Vec3& a, const zb::Vec3& b, float eps = 1e-4f) {
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                       << b.x << ", " << b.y << ", " << b.z << ") within " << eps;
}

} // namespace zbtest
