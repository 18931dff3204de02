#pragma once
// Rasterised sprites kept on disk between runs, so that a later start loads
// pixels instead of parsing and drawing SVG. An entry is keyed by the SVG
// file's content and the size it was drawn at, and checked whole when read:
// one that is cut short, damaged, or made for other content is not used (the
// sprite is drawn again and the entry written anew). Entries are written to
// a temporary file and renamed into place, so a reader never sees half of
// one, and the folder and its entries are never followed through symbolic
// links. Sizes come in steps (RoundScale), one entry is never larger than
// the largest sprite the game draws (kMaxEntryBytes), and the least recently
// used entries go whenever the folder grows past kMaxBytes. Only on systems
// with POSIX files; elsewhere nothing is kept.
#include "platform/backends/sdl/sprite_pixels.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zb::sdl {

class PixelCache {
public:
    // Older entries are removed when the folder grows past this, less what
    // may have been added since it was last counted.
    static constexpr uint64_t kMaxBytes = 256ull << 20;
    static constexpr uint64_t kCountEvery = 4ull << 20;
    // The largest side a sprite is drawn at, and the largest sprite: the
    // whole reference screen (1360x768) at that width. Anything larger is
    // drawn again when needed, never kept.
    static constexpr int kMaxSide = 4096;
    static constexpr uint64_t kMaxEntryBytes = uint64_t{kMaxSide} * (kMaxSide * 768 / 1360 + 1) * 4;
    // The scale sprites are drawn at for a window drawn at `scale`: the next
    // of eight steps per doubling (1 is one of them), so that resizing a
    // window does not make a new set of sprites for every pixel.
    static float RoundScale(float scale);

    // Entries live in `dir`/sprites; `dir` and that folder are made if
    // missing. An empty `dir` keeps nothing.
    explicit PixelCache(const std::string& dir);
    ~PixelCache();
    PixelCache(const PixelCache&) = delete;
    PixelCache& operator=(const PixelCache&) = delete;

    bool enabled() const { return folder_ >= 0; }
    // Why the folder cannot be used (empty when it can, or none was asked).
    const std::string& problem() const { return problem_; }

    // An entry whose header fits the content and size asked for; its pixels
    // are checked as they are read.
    class Entry {
    public:
        Entry(Entry&& other) noexcept;
        Entry& operator=(Entry&&) = delete;
        ~Entry();
        // Reads the w x h pixels into `to`, rows `pitch` bytes apart, and the
        // rest into `out` (patches, uniform). False when the entry is
        // damaged: `to` then holds nothing of use.
        bool Read(void* to, int pitch, SpritePixels& out);
        // Whether every pixel is opaque (known before reading them).
        bool opaque() const { return (flags_ & 2) != 0; }
        int w() const { return w_; }
        int h() const { return h_; }
        // What the writer noted with it (see Store).
        uint32_t note() const { return note_; }

    private:
        friend class PixelCache;
        Entry(int fd, int w, int h, uint32_t patches, uint32_t flags, uint32_t colour,
              uint32_t note, uint64_t checksum);
        int fd_;
        int w_, h_;
        uint32_t patches_, flags_, colour_, note_;
        uint64_t checksum_;
    };
    // Entries kept with kAnySize are found by their content alone, whatever
    // their size (a text label's size comes from laying its text out).
    static constexpr int kAnySize = 0;
    std::optional<Entry> Find(std::string_view content, int w, int h) const;
    // The sprite drawn from `content` at w x h, when a sound entry is kept.
    bool Load(std::string_view content, int w, int h, SpritePixels& out) const;
    // Keeps `pixels`, drawn from `content`, for later runs; `anySize` files
    // them under kAnySize, `note` is kept with them. Safe to call from
    // several threads at once.
    void Store(std::string_view content, const SpritePixels& pixels, bool anySize = false,
               uint32_t note = 0);

    // Entries that were there but could not be used, each said in one line
    // naming the file (a pipe or folder in its place, a size that is not its
    // header's): the caller logs them. Entries of an older layout are
    // replaced quietly.
    std::vector<std::string> TakeProblems() const;

    // The entry's file name in the folder.
    static std::string EntryName(std::string_view content, int w, int h);
    static uint64_t Hash(const void* data, size_t size, uint64_t seed);

private:
    void Prune();

    void Report(const std::string& name, const std::string& why) const;

    int folder_ = -1;
    std::string path_; // of the folder, for messages
    std::string problem_;
    mutable std::vector<std::string> problems_;
    // The folder is counted at the first store of a run and again once this
    // cache has added kCountEvery bytes since: the sprites' and the labels'
    // caches (and other copies of the game) share it.
    // Store may be called from several threads at once (sprites are kept
    // by the threads that draw them): this guards what follows.
    std::mutex storing_;
    bool counted_ = false;
    uint64_t uncounted_ = 0;
    unsigned stored_ = 0;
};

} // namespace zb::sdl
