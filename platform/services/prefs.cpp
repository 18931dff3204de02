#include "platform/services/prefs.h"

#include "platform/services/log.h"
#include "platform/services/regular_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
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

namespace {

// The integer a preference holds, if it is one that fits an int.
bool ToInt(const nlohmann::json& v, int& out) {
    if (v.is_number_unsigned()) {
        if (v.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX)) return false;
    } else if (!v.is_number_integer() || v.get<long long>() < INT32_MIN ||
               v.get<long long>() > INT32_MAX) {
        return false;
    }
    out = static_cast<int>(v.get<long long>());
    return true;
}

} // namespace

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}

// Temporary files of writes that never finished (the game killed between
// creating one and renaming it). Only old ones go: a young one may be
// another copy's write in flight. Links and other odd things are left be.
void RemoveStaleTemps(const std::string& path) {
    constexpr time_t kStaleSeconds = 60;
    const std::string folder = FolderOf(path);
    const std::string prefix = path.substr(path.find_last_of('/') + 1) + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string full = folder + "/" + name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            now - st.st_mtime > kStaleSeconds)
            ::unlink(full.c_str());
    }
    ::closedir(dir);
}

} // namespace

void Prefs::Load() {
    RemoveStaleTemps(path_);
    // A link or anything but a plain file in the data directory is refused:
    // writing through it would change a file outside.
    std::string text;
    int err = 0;
    const FileProblem problem = ReadRegularFile(path_, kMaxFileBytes, false, text, &err);
    switch (problem) {
    case FileProblem::None:
        break;
    case FileProblem::Missing:
        return; // no file yet: a first start
    case FileProblem::Link:
    case FileProblem::NotRegular:
        log_.Error(
            "Preferences file " + path_ +
            (problem == FileProblem::Link ? " is a symbolic link" : " is not a regular file") +
            "; preferences are not kept this run");
        path_.clear();
        return;
    case FileProblem::TooLarge:
        // Far more than any preferences: not ours, or damaged. Reading it
        // whole would cost every start its memory.
        KeepCorrupt("larger than " + SizeText(kMaxFileBytes));
        return;
    case FileProblem::Unreadable:
        KeepUnreadable(err);
        return;
    }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        KeepCorrupt(e.what());
        return;
    }
    if (!doc.is_object()) {
        KeepCorrupt("not a JSON object");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        int v = 0;
        if (ToInt(it.value(), v))
            values_[it.key()] = v;
        else
            log_.Error("Preferences file " + path_ + ": ignoring bad value for '" + it.key() + "'");
    }
}

// A file that is there but cannot be read (another account's, a disk
// error) may hold a parent's answers: writing this run's values over it
// would lose them, so this run keeps its preferences in memory only.
void Prefs::KeepUnreadable(int err) {
    log_.Error("Cannot read preferences file " + path_ + ": " + std::strerror(err) +
               "; preferences are not kept this run");
    path_.clear();
}

// The first change would write over the broken file, and with it whatever a
// parent had answered; it is moved aside first (the newest broken copy wins)
// so that it can still be looked at or mended.
void Prefs::KeepCorrupt(const std::string& why) {
    const std::string kept = path_ + ".corrupt";
    if (std::rename(path_.c_str(), kept.c_str()) == 0)
        log_.Error("Preferences file " + path_ + " is corrupt (" + why + "); kept it as " + kept +
                   " and starting with no preferences");
    else
        log_.Error("Preferences file " + path_ + " is corrupt (" + why +
                   ") and could not be kept as " + kept + " (" + std::strerror(errno) +
                   "); starting with no preferences");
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

// A temporary file of this write's own, next to the file (a rename does
// not cross file systems), made afresh: never opened through a link, never
// one that another copy of the game is writing.
int CreateTemp(const std::string& path, std::string& tmp) {
    std::string name = path + ".XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    ::fchmod(fd, 0644); // as an ordinary file of the user's, not mkstemp's 0600
    tmp = name;
    return fd;
}

} // namespace

// Temporary file, fsync, rename, fsync of the folder: a crash at any moment
// leaves either the old file or the new one, never a torn one.
bool Prefs::DeleteAll() {
    values_.clear();
    unsaved_ = false;
    if (path_.empty()) return true;
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT) {
        log_.Error("Cannot delete preferences " + path_ + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

bool Prefs::Save() {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : values_)
        doc[k] = v;
    std::string data = doc.dump(2) + "\n";
    std::string tmp;
    int fd = CreateTemp(path_, tmp);
    if (fd < 0) {
        log_.Error("Cannot write preferences to " + path_ + ".XXXXXX: " + std::strerror(errno));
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
    const std::string dir = FolderOf(path_);
    // Until the folder is synced the rename may still be lost, so a failure
    // counts as an unsaved change (tried again at the next write). EINVAL:
    // a file system that cannot sync folders, where the rename is all there is.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        const bool synced = ::fsync(dfd) == 0 || errno == EINVAL;
        err = errno;
        ::close(dfd);
        if (!synced) {
            log_.Error("Cannot write preferences to " + path_ + ": " + std::strerror(err));
            return false;
        }
    }
    return true;
}

} // namespace zb
