#include "platform/services/prefs.h"

#include "platform/services/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {

Prefs::Prefs(Log& log, std::string path) : log_(log), path_(std::move(path)) {
    if (!path_.empty()) Load();
}

int Prefs::GetInt(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    auto it = values_.find(key);
    const bool same = it != values_.end() && it->second == value;
    values_[key] = value;
    // A value the file already holds is not written again: the main menu
    // sets one at every start, and a durable write waits for the disk.
    if (!path_.empty() && (!same || unsaved_)) unsaved_ = !Save();
    if (onChange) onChange(key, value);
}

void Prefs::Load() {
    // No file yet is a first start; a file that cannot be read is not.
    struct stat st;
    if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return;
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        log_.Error("Cannot read preferences file " + path_ + ": " + std::strerror(errno) +
                   "; starting with no preferences");
        return;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(buf.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        KeepCorrupt();
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.value().is_number_integer()) {
            long long v = it.value().get<long long>();
            if (v >= INT32_MIN && v <= INT32_MAX) {
                values_[it.key()] = static_cast<int>(v);
                continue;
            }
        }
        log_.Error("Preferences file " + path_ + ": ignoring bad value for '" + it.key() + "'");
    }
}

// The first change would write over the broken file, and with it whatever a
// parent had answered; it is moved aside first (the newest broken copy wins)
// so that it can still be looked at or mended.
void Prefs::KeepCorrupt() {
    const std::string kept = path_ + ".corrupt";
    if (std::rename(path_.c_str(), kept.c_str()) == 0)
        log_.Error("Preferences file " + path_ + " is corrupt; kept it as " + kept +
                   " and starting with no preferences");
    else
        log_.Error("Preferences file " + path_ + " is corrupt and could not be kept as " + kept +
                   " (" + std::strerror(errno) + "); starting with no preferences");
}

namespace {

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

// Temporary file, fsync, rename, fsync of the folder: a crash at any moment
// leaves either the old file or the new one, never a torn one.
bool Prefs::Save() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values_)
        doc[k] = v;
    std::string data = doc.dump(2) + "\n";
    std::string tmp = path_ + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log_.Error("Cannot write preferences to " + tmp + ": " + std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (!ok || std::rename(tmp.c_str(), path_.c_str()) != 0) {
        if (ok) err = errno;
        log_.Error("Cannot write preferences to " + path_ + ": " + std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    std::string dir =
        path_.substr(0, path_.find_last_of('/') == std::string::npos ? 0 : path_.find_last_of('/'));
    if (dir.empty()) dir = ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace zb
