#pragma once
// Runs the real game binary with arguments and collects what it wrote.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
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

// Exit status of `zunderbay args...` (stdout and stderr go to `log`).
inline int RunGame(const std::vector<std::string>& args, const std::string& log = "/dev/null") {
    std::string cmd = "'" ZB_GAME_BINARY "'";
    for (const auto& a : args)
        cmd += " '" + a + "'";
    cmd += " >'" + log + "' 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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

} // namespace zbtest
