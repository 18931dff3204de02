#include "platform/sdk/local_analytics.h"

#include "platform/services/regular_file.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {

namespace {

// The file lives in the data directory: a link planted there must not make
// the game append to a file elsewhere, and a pipe must not make it wait for a
// reader (O_NONBLOCK; the descriptor is then checked to be a plain file).
std::FILE* OpenForAppend(const std::string& path, std::string& why) {
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = errno == ELOOP   ? "it is a symbolic link"
              : errno == ENXIO ? "it is not a regular file" // a FIFO nobody reads
                               : std::strerror(errno);
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
    } else if (static_cast<unsigned long long>(st.st_size) > LocalAnalytics::kMaxFileBytes) {
        why = "it is larger than " + SizeText(LocalAnalytics::kMaxFileBytes);
    } else if (std::FILE* f = ::fdopen(fd, "a")) {
        return f;
    } else {
        why = std::strerror(errno);
    }
    ::close(fd);
    return nullptr;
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
    if (onError_)
        onError_("Analytics cannot write " + path_ + ": " + what + "; no analytics this run");
}

void LocalAnalytics::CustomEvent(const std::string& name, const AnalyticsParams& params) {
    if (failed_) return;
    if (!file_) {
        std::string why;
        file_ = OpenForAppend(path_, why);
        if (!file_) return Fail(why);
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
