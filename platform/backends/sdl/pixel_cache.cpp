/*
 * Keeps each drawn sprite as one file holding a header, the pixels and the patches, and gives it
 * back only after checks. Store sums the data, writes it under a temporary name, renames it and
 * now and then calls Prune. Find opens an entry and checks its header, leaving the descriptor at
 * the first pixel, where Entry::Read goes on; Load does both in one call. They work relative to
 * one folder descriptor opened by the constructor, and without it lookups miss and stores do
 * nothing.
 */
#include "platform/backends/sdl/pixel_cache.h"

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
// Chooses between the POSIX code and the stubs at the end, which keep nothing.
#define ZB_PIXEL_CACHE 1
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zb::sdl {

namespace {

// Bump the last byte when the layout changes: older entries then fail the
// check and are replaced. (Unused where nothing is kept.)
[[maybe_unused]] constexpr char kMagic[8] = {'Z', 'B', 'P', 'I', 'X', 'E', 'L', 2};
// These bits are written to disk in Header::flags, so giving one a new meaning is a layout change.
[[maybe_unused]] constexpr uint32_t kUniform = 1, kOpaque = 2; // kOpaque as in Entry::opaque()
[[maybe_unused]] constexpr int kMaxSide = PixelCache::kMaxSide;

// Written and read as raw memory, in the machine's own byte order. The fields fill 56 bytes
// without padding: 8 + 8 + 16 + 16 + 8.
struct Header {
    char magic[8];
    uint32_t w, h;
    uint64_t contentHash, contentSize;
    uint32_t patchCount, flags, colour, note;
    uint64_t checksum; // of the pixels and the patches
};

struct StoredPatch {
    int32_t x, y, w, h, opaque;
};

// A multiplication carries changes only towards higher bits; the shifts bring them back down to
// the low ones.
uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 29;
    return h;
}

// Serves both the file name and the header, so another seed would orphan the entries already kept.
uint64_t ContentHash(std::string_view content) {
    return PixelCache::Hash(content.data(), content.size(), 0x5a42u);
}

// Two running sums over 8-byte words (the second of the first), in four
// lanes: a byte changed, lost or moved changes them, and the loop is a few
// vector additions per 32 bytes. The same sizes must be added in the same
// pieces to come to the same sums.
struct Fletcher {
    // Starting `a` above zero makes `b` grow even over zero bytes, so their number still counts.
    uint64_t a = 0x5a42, b = 0;
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        size_t i = 0;
        // Lane 0 carries on from the earlier sums while the others start at zero, which is why the
        // split into Add calls matters.
        uint64_t la[4] = {a, 0, 0, 0}, lb[4] = {b, 0, 0, 0};
#ifdef __SSE2__
        __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(la));
        __m128i a1 = _mm_setzero_si128();
        __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lb));
        __m128i b1 = _mm_setzero_si128();
        // a0 and b0 hold lanes 0 and 1, a1 and b1 lanes 2 and 3. The plain loop below does the
        // same sums and must be changed along with this one.
        for (; i + 32 <= size; i += 32) {
            a0 = _mm_add_epi64(a0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
            a1 = _mm_add_epi64(a1, _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16)));
            b0 = _mm_add_epi64(b0, a0);
            b1 = _mm_add_epi64(b1, a1);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(la), a0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(la + 2), a1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lb), b0);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lb + 2), b1);
#else
        for (; i + 32 <= size; i += 32) {
            uint64_t w[4];
            std::memcpy(w, p + i, 32);
            for (int k = 0; k < 4; ++k) {
                la[k] += w[k];
                lb[k] += la[k];
            }
        }
#endif
        // Each lane has its own odd multiplier; with equal ones, two words swapped between lanes
        // of a block would give the same sums.
        a = la[0] + la[1] * 3 + la[2] * 5 + la[3] * 7;
        b = lb[0] + lb[1] * 11 + lb[2] * 13 + lb[3] * 17;
        // Up to 31 bytes are left here. A single 20-byte patch is summed by this loop alone.
        for (; i < size; ++i) {
            a += p[i];
            b += a;
        }
    }
    uint64_t Value() const {
        return Mix(a) ^ (b * 0x9e3779b97f4a7c15ull);
    }
};

} // namespace

uint64_t PixelCache::Hash(const void* data, size_t size, uint64_t seed) {
    // Eight bytes at a time: cheap enough to check a whole background
    // (4 MB) in a millisecond, and plenty to tell damaged entries.
    const auto* p = static_cast<const uint8_t*>(data);
    // The length goes into the start value, so data that differs only in trailing zero bytes
    // starts from a different state.
    uint64_t h = Mix(seed ^ (size * 0x9e3779b97f4a7c15ull));
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        h = (h ^ word) * 0x9e3779b97f4a7c15ull;
        h ^= h >> 29;
    }
    // The last 0 to 7 bytes are padded with zeros to a word: 20 bytes make two full words and a
    // tail of 4.
    uint64_t tail = 0;
    if (size > i) std::memcpy(&tail, p + i, size - i);
    return Mix(h ^ tail ^ (size - i));
}

float PixelCache::RoundScale(float scale) {
    // Written as a negation so that NaN is caught too, along with zero and negative scales.
    if (!(scale > 0) || !std::isfinite(scale)) return 1;
    // Rounds up, so sprites are not drawn noticeably too small: 1.3 gives 3.03, step 4 and a scale
    // of 1.41. The small subtraction keeps a scale already on a step from slipping to the next
    // through rounding error; 1 stays step 0.
    const float step = std::ceil(std::log2(scale) * 8 - 1e-3f);
    // The limits of 80 steps keep the result between 1/1024 and 1024.
    return std::exp2(std::clamp(step, -80.0f, 80.0f) / 8);
}

std::vector<std::string> PixelCache::TakeProblems() const {
    std::vector<std::string> out;
    // Swapping empties the list, so a problem is handed out once and Report has room for 16 more.
    out.swap(problems_);
    return out;
}

void PixelCache::Report(const std::string& name, const std::string& why) const {
    if (problems_.size() < 16) // one odd folder must not flood the log
        problems_.push_back("Sprite cache entry " + path_ + "/" + name + " " + why +
                            "; the sprite is drawn again");
}

std::string PixelCache::EntryName(std::string_view content, int w, int h) {
    char name[64];
    const auto hash = static_cast<unsigned long long>(ContentHash(content));
    if (w == kAnySize && h == kAnySize)
        std::snprintf(name, sizeof name, "%016llx-any.px", hash);
    else
        std::snprintf(name, sizeof name, "%016llx-%dx%d.px", hash, w, h);
    return name;
}

#ifdef ZB_PIXEL_CACHE

namespace {

// A read may return fewer bytes than asked, so it loops until `size` is reached. End of file
// before that counts as failure.
bool ReadAll(int fd, void* to, size_t size) {
    auto* p = static_cast<uint8_t*>(to);
    while (size > 0) {
        ssize_t n = read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const void* from, size_t size) {
    const auto* p = static_cast<const uint8_t*>(from);
    while (size > 0) {
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// A folder inside `parent` (made if missing), opened without following a
// symbolic link in its place.
int OpenFolder(int parent, const char* name) {
    // EEXIST is accepted whatever has the name; the open below then refuses anything but a real
    // folder.
    if (mkdirat(parent, name, 0700) != 0 && errno != EEXIST) return -1;
    return openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

PixelCache::PixelCache(const std::string& dir) {
    if (dir.empty()) return;
    std::filesystem::path root(dir);
    std::error_code ec;
    // Errors are ignored here because opening the parent then fails and sets `problem_`. Folders
    // above `dir` may be symbolic links; only `dir` itself and `sprites` go through OpenFolder.
    if (root.has_parent_path()) std::filesystem::create_directories(root.parent_path(), ec);
    const std::string parent = root.has_parent_path() ? root.parent_path().string() : ".";
    int up = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int base = up >= 0 ? OpenFolder(up, root.filename().c_str()) : -1;
    if (up >= 0) close(up);
    folder_ = base >= 0 ? OpenFolder(base, "sprites") : -1;
    path_ = dir + "/sprites";
    if (base >= 0) close(base);
    if (folder_ < 0)
        problem_ = "the sprite cache " + dir + "/sprites cannot be used: " + std::strerror(errno);
}

PixelCache::~PixelCache() {
    if (folder_ >= 0) close(folder_);
}

PixelCache::Entry::Entry(int fd, int w, int h, uint32_t patches, uint32_t flags, uint32_t colour,
                         uint32_t note, uint64_t checksum)
    : fd_(fd), w_(w), h_(h), patches_(patches), flags_(flags), colour_(colour), note_(note),
      checksum_(checksum) {}

PixelCache::Entry::Entry(Entry&& o) noexcept
    : fd_(o.fd_), w_(o.w_), h_(o.h_), patches_(o.patches_), flags_(o.flags_), colour_(o.colour_),
      note_(o.note_), checksum_(o.checksum_) {
    // The descriptor has one owner; without this the moved-from entry would close it under the new
    // one.
    o.fd_ = -1;
}

PixelCache::Entry::~Entry() {
    if (fd_ >= 0) close(fd_);
}

std::optional<PixelCache::Entry> PixelCache::Find(std::string_view content, int w, int h) const {
    // Both sides must be kAnySize; a single zero fails the range check below.
    const bool anySize = w == kAnySize && h == kAnySize;
    if (folder_ < 0 || (!anySize && (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)))
        return std::nullopt;
    const std::string name = EntryName(content, w, h);
    // O_NONBLOCK: a pipe in an entry's place must not wait for a writer.
    int fd = openat(folder_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ELOOP is what O_NOFOLLOW gives for a link. ENOENT is an ordinary miss and is not
        // reported.
        if (errno == ELOOP)
            Report(name, "is a symbolic link");
        else if (errno != ENOENT)
            Report(name, std::string("cannot be read (") + std::strerror(errno) + ")");
        return std::nullopt;
    }
    struct stat st {};
    Header head{};
    // Asks about the open descriptor, not the name, so the file checked is the one read even if
    // the name is replaced meanwhile.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Report(name, "is not a regular file");
        close(fd);
        return std::nullopt;
    }
    bool ok =
        ReadAll(fd, &head, sizeof head) && std::memcmp(head.magic, kMagic, sizeof kMagic) == 0;
    // The caller knows no size here, so the header's is taken, once it is known to be within
    // range.
    if (ok && anySize) {
        ok = head.w > 0 && head.h > 0 && head.w <= kMaxSide && head.h <= kMaxSide;
        w = static_cast<int>(head.w);
        h = static_cast<int>(head.h);
    }
    const uint64_t pixelBytes = static_cast<uint64_t>(w) * h * 4;
    // The content itself is not stored; its hash and length stand for it. At most one patch per
    // pixel is accepted, which bounds what Read allocates.
    ok = ok && head.w == static_cast<uint32_t>(w) && head.h == static_cast<uint32_t>(h) &&
         head.contentHash == ContentHash(content) && head.contentSize == content.size() &&
         head.patchCount <= pixelBytes / 4;
    // The size the header gives, checked before a byte of pixels is read.
    const uint64_t expected =
        sizeof head + pixelBytes + head.patchCount * uint64_t{sizeof(StoredPatch)};
    // For a 2x2 sprite with one patch this is 56 + 16 + 20 = 92 bytes.
    if (ok && static_cast<uint64_t>(st.st_size) != expected) {
        Report(name, "holds " + std::to_string(st.st_size) + " bytes where its header gives " +
                         std::to_string(expected));
        ok = false;
    }
    if (!ok) {
        close(fd);
        return std::nullopt;
    }
    // The entry owns the descriptor from here on and closes it.
    return Entry(fd, w, h, head.patchCount, head.flags, head.colour, head.note, head.checksum);
}

// Reads on from where Find stopped, so an entry can be read once: a second call meets the end of
// the file and returns false.
bool PixelCache::Entry::Read(void* to, int pitch, SpritePixels& out) {
    const size_t row = static_cast<size_t>(w_) * 4, bytes = row * h_;
    Fletcher sum;
    auto* dst = static_cast<uint8_t*>(to);
    if (static_cast<size_t>(pitch) == row) {
        if (!ReadAll(fd_, dst, bytes)) return false;
        sum.Add(dst, bytes);
    } else {
        // Summed as written, in one piece.
        std::unique_ptr<uint8_t[]> packed(new uint8_t[bytes]);
        if (!ReadAll(fd_, packed.get(), bytes)) return false;
        sum.Add(packed.get(), bytes);
        for (int y = 0; y < h_; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * pitch, packed.get() + y * row, row);
    }
    std::vector<StoredPatch> patches(patches_);
    if (!ReadAll(fd_, patches.data(), patches.size() * sizeof(StoredPatch))) return false;
    sum.Add(patches.data(), patches.size() * sizeof(StoredPatch));
    // Matches only if the pixels and then the patches were added in one piece each, as Store does.
    // The header is not part of the sum.
    if (sum.Value() != checksum_) return false;
    out.patches.clear();
    out.patches.reserve(patches.size());
    for (const StoredPatch& p : patches) {
        // A right sum only shows the bytes are those stored, so each patch must still lie inside
        // the sprite.
        if (p.x < 0 || p.y < 0 || p.w <= 0 || p.h <= 0 || p.x + p.w > w_ || p.y + p.h > h_)
            return false;
        out.patches.push_back({{p.x, p.y, p.w, p.h}, p.opaque != 0});
    }
    out.uniform = (flags_ & kUniform) != 0;
    out.opaque = (flags_ & kOpaque) != 0;
    out.colour = colour_;
    // Marks the entry as used, for pruning.
    futimens(fd_, nullptr);
    return true;
}

bool PixelCache::Load(std::string_view content, int w, int h, SpritePixels& out) const {
    std::optional<Entry> entry = Find(content, w, h);
    if (!entry) return false;
    // An entry found by content alone has the size its header gives.
    out.Allocate(entry->w(), entry->h());
    return entry->Read(out.pixels.get(), entry->w() * 4, out);
}

void PixelCache::Store(std::string_view content, const SpritePixels& s, bool anySize,
                       uint32_t note) {
    // The 64-bit factor comes first so that the product cannot overflow int. At full width,
    // 4096x2314 is still kept and 4096x2315 is not.
    if (folder_ < 0 || s.w <= 0 || s.h <= 0 || s.w > kMaxSide || s.h > kMaxSide ||
        uint64_t{4} * s.w * s.h > kMaxEntryBytes)
        return;
    std::vector<StoredPatch> patches;
    patches.reserve(s.patches.size());
    for (const SpritePatch& p : s.patches)
        patches.push_back({p.rect.x, p.rect.y, p.rect.w, p.rect.h, p.opaque ? 1 : 0});
    Header head{};
    std::memcpy(head.magic, kMagic, sizeof kMagic);
    head.w = static_cast<uint32_t>(s.w);
    head.h = static_cast<uint32_t>(s.h);
    head.contentHash = ContentHash(content);
    head.contentSize = content.size();
    head.patchCount = static_cast<uint32_t>(patches.size());
    head.flags = (s.uniform ? kUniform : 0) | (s.opaque ? kOpaque : 0);
    head.colour = s.colour;
    head.note = note;
    Fletcher sum;
    sum.Add(s.pixels.get(), static_cast<size_t>(s.w) * s.h * 4);
    sum.Add(patches.data(), patches.size() * sizeof(StoredPatch));
    head.checksum = sum.Value();

    const std::string name =
        anySize ? EntryName(content, kAnySize, kAnySize) : EntryName(content, s.w, s.h);
    unsigned number = 0;
    {
        // Held only to take a number, so threads can write their files side by side. The number
        // separates stores of this cache, the process id those of other processes.
        std::lock_guard<std::mutex> lock(storing_);
        number = stored_++;
    }
    // The leading dot makes Prune pass over files still being written.
    const std::string temp =
        "." + name + "." + std::to_string(getpid()) + "." + std::to_string(number);
    int fd =
        openat(folder_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    bool ok = WriteAll(fd, &head, sizeof head) &&
              WriteAll(fd, s.pixels.get(), static_cast<size_t>(s.w) * s.h * 4) &&
              WriteAll(fd, patches.data(), patches.size() * sizeof(StoredPatch));
    // close comes first in the expression so that it runs even after a failed write; its own
    // failure also spoils the entry.
    ok = close(fd) == 0 && ok;
    // Renaming replaces whatever has the name, a symbolic link included,
    // without following it.
    if (!ok || renameat(folder_, temp.c_str(), folder_, name.c_str()) != 0) {
        unlinkat(folder_, temp.c_str(), 0);
        return;
    }
    std::lock_guard<std::mutex> lock(storing_);
    uncounted_ +=
        sizeof head + static_cast<size_t>(s.w) * s.h * 4 + patches.size() * sizeof(StoredPatch);
    // Prune runs with `storing_` held and so must not lock it itself.
    if (!counted_ || uncounted_ >= kCountEvery) Prune();
}

// At the first store of a run, and after every few megabytes stored: when
// the folder is near its limit (the room left is what two caches on it may
// add before they count again), the least recently used entries go until it
// is well under.
void PixelCache::Prune() {
    // Reset before anything can fail, so a folder that cannot be listed is tried again only after
    // another kCountEvery bytes.
    counted_ = true;
    uncounted_ = 0;
    // closedir closes the descriptor it was given, and `folder_` has to stay open.
    int fd = dup(folder_);
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) close(fd);
        return;
    }
    // A duplicate shares the folder's read position: from the start again.
    rewinddir(dir);
    struct Entry {
        std::string name;
        uint64_t bytes;
        int64_t used;
    };
    std::vector<Entry> entries;
    uint64_t total = 0;
    while (dirent* e = readdir(dir)) {
        struct stat st {};
        if (e->d_name[0] == '.' || fstatat(folder_, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        // Entry::Read refreshes the modification time, so sorting by it puts the least recently
        // used first.
        entries.push_back(
            {e->d_name, static_cast<uint64_t>(st.st_size),
             static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
        total += static_cast<uint64_t>(st.st_size);
    }
    closedir(dir);
    // Nothing goes up to 248 MiB; above that, entries are removed until at most 192 MiB remain, so
    // the next stores don't prune again at once.
    if (total <= kMaxBytes - 2 * kCountEvery) return;
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& e : entries) {
        if (total <= kMaxBytes / 4 * 3) break;
        // Only a successful removal lowers the total; otherwise the loop goes on to the next
        // entry.
        if (unlinkat(folder_, e.name.c_str(), 0) == 0) total -= e.bytes;
    }
}

#else

// `folder_` stays -1 and `problem_` empty, so the cache reads as switched off, not as broken.
PixelCache::PixelCache(const std::string&) {}
PixelCache::~PixelCache() = default;
PixelCache::Entry::Entry(Entry&& o) noexcept = default;
PixelCache::Entry::~Entry() = default;
bool PixelCache::Entry::Read(void*, int, SpritePixels&) {
    return false;
}
std::optional<PixelCache::Entry> PixelCache::Find(std::string_view, int, int) const {
    return std::nullopt;
}
bool PixelCache::Load(std::string_view, int, int, SpritePixels&) const {
    return false;
}
void PixelCache::Store(std::string_view, const SpritePixels&, bool, uint32_t) {}
void PixelCache::Prune() {}

#endif

} // namespace zb::sdl
