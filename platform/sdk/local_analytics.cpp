#include "platform/sdk/local_analytics.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

namespace zb {

namespace {

// The file lives in the data directory: a link planted there must not make
// the game append to a file elsewhere.
std::FILE* OpenForAppend(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) ::close(fd);
    return f;
}

} // namespace

LocalAnalytics::LocalAnalytics(std::string path, bool startsWithApp,
                               std::function<void(const std::string&)> onError)
    : path_(std::move(path)), startsWithApp_(startsWithApp), onError_(std::move(onError)) {
    clock = [] {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    };
}

LocalAnalytics::~LocalAnalytics() {
    if (file_) std::fclose(file_);
}

void LocalAnalytics::Fail(const std::string& what) {
    if (failed_) return; // one error line, then the game goes on quietly
    failed_ = true;
    if (onError_) onError_("Analytics cannot write " + path_ + ": " + what);
}

void LocalAnalytics::CustomEvent(const std::string& name, const AnalyticsParams& params) {
    if (failed_) return;
    if (!file_) {
        file_ = OpenForAppend(path_);
        if (!file_) return Fail(errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    }
    nlohmann::ordered_json line;
    line["event"] = name;
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [k, v] : params)
        p[k] = v;
    line["params"] = p;
    line["time"] = clock ? clock() : 0.0;
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (std::fputs(text.c_str(), file_) < 0) Fail(std::strerror(errno));
}

bool LocalAnalytics::Erase(std::string& error) {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    failed_ = false;
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
        error = "cannot delete " + path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void LocalAnalytics::Flush() {
    if (file_ && !failed_ && std::fflush(file_) != 0) Fail(std::strerror(errno));
}

} // namespace zb
