/*
 * Turns a compiled catalogue into pairs of id and text sorted by id, which Find then searches by
 * halving. Load reads the whole file into memory and hands it to Parse, which checks each table
 * entry against the size before copying its strings out. The entry with the empty id is kept apart
 * as the header, for HeaderField. Both start by clearing, so a failure leaves nothing of the
 * former catalogue either.
 */
#include "platform/text/catalogue.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zb {

namespace {

constexpr uint32_t kMagic = 0x950412de;
constexpr uint32_t kMagicSwapped = 0xde120495;

// Reverses the four bytes: 0xde120495 becomes 0x950412de.
uint32_t Swap(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

} // namespace

bool Catalogue::Parse(std::string_view bytes, std::string& error) {
    Clear();
    // Clears again, because entries before the bad one may already be stored.
    auto fail = [&](const std::string& why) {
        Clear();
        error = "not a message catalogue: " + why;
        return false;
    };
    if (bytes.size() > kMaxBytes)
        return fail("larger than " + std::to_string(kMaxBytes) + " bytes");
    // From here on the header words at 0 to 16 are known to exist, so the results of those word()
    // calls are not looked at.
    if (bytes.size() < 28) return fail("shorter than its header");
    bool swapped = false;
    // Reads through memcpy, since an offset from the file need not be aligned. The room is found
    // by subtraction, which cannot wrap as at + 4 could.
    auto word = [&](size_t at, uint32_t& out) {
        if (at > bytes.size() || bytes.size() - at < 4) return false;
        std::memcpy(&out, bytes.data() + at, 4);
        if (swapped) out = Swap(out);
        return true;
    };
    uint32_t magic = 0;
    word(0, magic);
    // Set only after the magic is read, so that every later word goes through Swap.
    if (magic == kMagicSwapped)
        swapped = true;
    else if (magic != kMagic)
        return fail("wrong magic number");
    uint32_t revision = 0, count = 0, ids = 0, strs = 0;
    word(4, revision);
    word(8, count);
    word(12, ids);
    word(16, strs);
    // The upper half is the major revision: 0x00010002 passes as 1, 0x00020000 is refused.
    if ((revision >> 16) > 1) return fail("unknown revision " + std::to_string(revision >> 16));
    // Each entry takes 16 bytes of tables, so a count beyond that is a lie.
    if (count > bytes.size() / 16) return fail("more entries than the file can hold");

    // A table holds pairs of length and offset, 8 bytes each: with the table at 28, entry 2 has
    // its length at 44 and its offset at 48. In a file of 100 bytes a string at 95 may be 4 long,
    // its zero being byte 99; a length of 5 fails.
    auto string = [&](uint32_t table, uint32_t i, std::string_view& out) {
        uint32_t length = 0, offset = 0;
        const size_t at = static_cast<size_t>(table) + size_t{8} * i;
        if (!word(at, length) || !word(at + 4, offset)) return false;
        // The string and its terminating zero lie inside the file.
        if (offset > bytes.size() || bytes.size() - offset <= length) return false;
        if (bytes[offset + length] != '\0') return false;
        out = bytes.substr(offset, length);
        return true;
    };
    entries_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view id, str;
        if (!string(ids, i, id) || !string(strs, i, str))
            return fail("entry " + std::to_string(i) + " lies outside the file");
        if (id.empty()) {
            header_.assign(str);
            continue;
        }
        // Plural entries hold their forms separated by zeros: the singular
        // id and the first form stand for the entry.
        id = id.substr(0, id.find('\0'));
        str = str.substr(0, str.find('\0'));
        // An entry without a translation is left out, so Translate shows the id instead of a
        // blank.
        if (str.empty()) continue;
        entries_.emplace_back(std::string(id), std::string(str));
    }
    // Pairs sort by id, then by text, so of several entries with one id the smallest text stays.
    std::sort(entries_.begin(), entries_.end());
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [](const auto& a, const auto& b) { return a.first == b.first; }),
                   entries_.end());
    return true;
}

bool Catalogue::Load(const std::string& path, std::string& error) {
    Clear();
    // Non-blocking, so that a FIFO put in the catalogue's place cannot hang
    // the start; only a regular file of a catalogue's size is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    std::string bytes;
    // Asks about the open descriptor, not the path, so the file checked is the one read.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!ok)
        error = path + ": not a regular file";
    else if (static_cast<uint64_t>(st.st_size) > kMaxBytes) {
        ok = false;
        error = path + ": larger than " + std::to_string(kMaxBytes) + " bytes";
    } else {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        // A read may bring less than asked for, and an interrupted one is repeated. A result of 0
        // means the file became shorter than fstat said, which counts as a failure.
        while (ok && got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                ok = false;
                error = path + ": cannot be read";
            } else {
                got += static_cast<size_t>(n);
            }
        }
    }
    ::close(fd);
    if (!ok) return false;
    if (!Parse(bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

const std::string* Catalogue::Find(std::string_view id) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                               [](const auto& e, std::string_view v) { return e.first < v; });
    // The search gives the first id not less than the wanted one, which may be a different id.
    if (it == entries_.end() || it->first != id) return nullptr;
    return &it->second;
}

// The view points into the catalogue or at the caller's own id, so it lasts no longer than
// whichever of them it came from.
std::string_view Catalogue::Translate(std::string_view id) const {
    const std::string* s = Find(id);
    return s ? std::string_view(*s) : id;
}

std::string Catalogue::HeaderField(std::string_view name) const {
    size_t start = 0;
    while (start < header_.size()) {
        size_t end = header_.find('\n', start);
        if (end == std::string::npos) end = header_.size();
        std::string_view line(header_.data() + start, end - start);
        // The colon must follow the name directly: "Language" does not match the line
        // "Language-Team: x". Case counts.
        if (line.size() > name.size() && line.substr(0, name.size()) == name &&
            line[name.size()] == ':') {
            std::string_view v = line.substr(name.size() + 1);
            while (!v.empty() && v.front() == ' ')
                v.remove_prefix(1);
            return std::string(v);
        }
        start = end + 1;
    }
    return {};
}

} // namespace zb
