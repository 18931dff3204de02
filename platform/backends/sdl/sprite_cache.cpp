#include "platform/backends/sdl/sprite_cache.h"

#include "platform/backends/sdl/svg_size.h"
#include "platform/services/log.h"

#include <SDL_image.h>
#include <algorithm>
#include <atomic>
#include <fstream>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

namespace zb::sdl {

namespace {

// Sprites name files inside the sprite folder, never paths.
bool PlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// One transparent pixel around each packed sprite keeps filtering from
// bleeding its neighbours in.
constexpr int kBorder = 1;

void Prepare(SDL_Texture* t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
}

std::string ReadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof())
        error = "cannot read " + path;
    else if (data.empty())
        error = "missing or empty file " + path;
    return data;
}

} // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string spriteDir, bool atlas)
    : renderer_(renderer), dir_(std::move(spriteDir)), atlas_(atlas) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        if (info.max_texture_width > 0)
            pageSize_ = std::min({pageSize_, info.max_texture_width, info.max_texture_height});
        // SDL's own software renderer switches textures for free, and a page
        // costs its whole size however little of it is used: there every
        // sprite gets a texture of its own, loaded straight into its pixels.
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (software_) atlas_ = false;
    }
    // Opaque sprites (backgrounds) in the window's own format are copied
    // with a plain memory copy; from ARGB it is a conversion, five times the
    // work on every frame.
    SDL_Window* window = SDL_RenderGetWindow(renderer_);
    if (software_ && window && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888)
        opaqueFormat_ = SDL_PIXELFORMAT_RGB888;
}

SpriteCache::~SpriteCache() {
    Clear();
}

void SpriteCache::SetDiskCache(const std::string& dir) {
    disk_ = dir.empty() ? nullptr : std::make_unique<PixelCache>(dir);
    diskReported_ = false;
}

// Atlas sprites share their page's texture, so only owned ones are destroyed per entry. Pointers
// handed out by Get die here. failed_ stays, so a name that failed is not tried again after a
// clear.
void SpriteCache::Clear() {
    for (Page& p : pages_)
        SDL_DestroyTexture(p.texture);
    for (auto& [key, region] : entries_) {
        if (region.owned) SDL_DestroyTexture(region.texture);
        if (region.tinted) SDL_DestroyTexture(region.tinted);
    }
    pages_.clear();
    entries_.clear();
    textureBytes_ = 0;
}

size_t SpriteCache::textures() const {
    size_t n = pages_.size();
    for (const auto& [key, region] : entries_)
        n += region.owned;
    return n;
}

// A scene's phases each show their own tools and pieces: what has not been
// drawn for five seconds goes, and comes back from the disk if it is needed.
void SpriteCache::EndFrame() {
#ifdef __GLIBC__
    // The threads that drew sprites leave freed memory in heaps of their own,
    // which glibc keeps for them: given back a frame after they ran, out of
    // the way of the frame that waited on them.
    if (trimIn_ > 0 && --trimIn_ == 0) malloc_trim(0);
#endif
    constexpr uint64_t kSweepEvery = 60;
    if (++frame_ % kSweepEvery != 0 || !disk_ || !disk_->enabled()) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        SpriteRegion& r = it->second;
        if (r.owned && frame_ - r.lastUsed > kUnusedFrames) {
            SDL_DestroyTexture(r.texture);
            if (r.tinted) SDL_DestroyTexture(r.tinted);
            textureBytes_ -= r.bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

const SpriteRegion* SpriteCache::Get(std::string_view name, int w, int h, Log& log) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (auto it = entries_.find(KeyRef{name, w, h}); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    if (failed_.count(name)) return nullptr;
    if (disk_ && !diskReported_ && !disk_->problem().empty()) log.Info(disk_->problem());
    diskReported_ = true;
    std::string file(name), error;
    SpriteRegion region;
    if (!PlainFileName(name))
        error = "is not a file name";
    else
        Make(file, w, h, region, error);
    if (disk_)
        for (const std::string& problem : disk_->TakeProblems())
            log.Error(problem);
    if (!region.texture) {
        failed_.insert(file);
        log.Error("Sprite '" + file + "' cannot be drawn: " + error);
        return nullptr;
    }
    region.lastUsed = frame_;
    return &entries_.emplace(Key{file, w, h}, std::move(region)).first->second;
}

void SpriteCache::Describe(SpritePixels& pixels, SpriteRegion& region) {
    region.patches = std::move(pixels.patches);
    region.uniform = pixels.uniform;
    region.colour = pixels.colour;
    region.opaque = pixels.opaque;
}

// Saves a copy by having the entry write into the locked texture. Neither out nor textureBytes_ is
// touched until the read has worked, so after a false Make can still rasterise into the same
// region.
bool SpriteCache::LoadStraight(PixelCache::Entry& entry, int w, int h, SpriteRegion& out) {
    SDL_Texture* t = SDL_CreateTexture(
        renderer_, entry.opaque() ? opaqueFormat_ : Uint32{SDL_PIXELFORMAT_ARGB8888},
        SDL_TEXTUREACCESS_STREAMING, w, h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!t || SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        if (t) SDL_DestroyTexture(t);
        return false;
    }
    SpritePixels about;
    const bool ok = entry.Read(pixels, pitch, about);
    // Unlock before looking at ok: it is due after a failed read too.
    SDL_UnlockTexture(t);
    if (!ok) {
        SDL_DestroyTexture(t);
        return false;
    }
    Prepare(t);
    out.owned = true;
    out.bytes = static_cast<size_t>(w) * h * 4;
    textureBytes_ += out.bytes;
    out.texture = t;
    out.src = {0, 0, w, h};
    Describe(about, out);
    return true;
}

// Needs disk_ to be set. A false, whether nothing was kept or reading or placing failed, sends
// Make on to rasterise the file.
bool SpriteCache::LoadKept(std::string_view content, int w, int h, SpriteRegion& region) {
    std::optional<PixelCache::Entry> entry = disk_->Find(content, w, h);
    if (!entry) return false;
    if (software_) return LoadStraight(*entry, w, h, region);
    SpritePixels pixels;
    pixels.Allocate(w, h);
    if (!entry->Read(pixels.pixels.get(), w * 4, pixels) || !Place(pixels, region)) return false;
    Describe(pixels, region);
    return true;
}

bool SpriteCache::Rasterise(const std::string& data, bool svg, int w, int h, SpritePixels& out,
                            std::string& error) {
    std::string drawn = svg ? StretchSvg(data, w, h) : std::string();
    const std::string& source = svg ? drawn : data;
    SDL_RWops* rw = SDL_RWFromConstMem(source.data(), static_cast<int>(source.size()));
    SDL_Surface* raw = rw ? (svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0)) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!raw) {
        error = IMG_GetError();
        return false;
    }
    // The SVG loader gives RGBA bytes, which CopyFrom swaps itself.
    const Uint32 format = raw->format->format;
    SDL_Surface* argb = format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888
                            ? raw
                            : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    const bool copied = out.CopyFrom(argb);
    if (argb && argb != raw) SDL_FreeSurface(argb);
    SDL_FreeSurface(raw);
    if (!copied) {
        error = SDL_GetError();
        return false;
    }
    out.Describe();
    return true;
}

bool SpriteCache::Keep(const std::string& data, bool store, SpritePixels& out, SpriteRegion& region,
                       std::string& error) {
    ++made_.rasterised;
    if (store && disk_) disk_->Store(data, out);
    if (!Place(out, region)) {
        error = SDL_GetError();
        return false;
    }
    Describe(out, region);
    return true;
}

bool SpriteCache::Make(const std::string& name, int w, int h, SpriteRegion& region,
                       std::string& error) {
    const std::string path = dir_ + "/" + name;
    std::string data = ReadFile(path, error);
    if (!error.empty()) return false;
    const bool svg = EndsWith(name, ".svg");
    if (svg && MakePlain(data, region)) return true;
    if (svg && disk_ && LoadKept(data, w, h, region)) {
        ++made_.loaded;
        return true;
    }
    SpritePixels out;
    return Rasterise(data, svg, w, h, out, error) && Keep(data, svg, out, region, error);
}

// A plain square is drawn as a filled rectangle whatever its size: one pixel
// of texture stands for it, and nothing is rasterised or kept on disk.
bool SpriteCache::MakePlain(std::string_view data, SpriteRegion& region) {
    const std::optional<uint32_t> colour = PlainSvgColour(data);
    if (!colour) return false;
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    const uint32_t pixel = 0xff000000u | *colour;
    if (!t || SDL_UpdateTexture(t, nullptr, &pixel, 4) != 0) {
        if (t) SDL_DestroyTexture(t);
        return false;
    }
    Prepare(t);
    region.texture = t;
    region.src = {0, 0, 1, 1};
    region.uniform = region.opaque = region.owned = true;
    region.colour = *colour;
    region.bytes = 4;
    textureBytes_ += region.bytes;
    ++made_.plain;
    return true;
}

std::vector<SpriteJob> SpriteCache::Sort(const std::vector<Want>& wants) {
    std::vector<SpriteJob> jobs;
    for (const Want& want : wants) {
        const int w = std::max(want.w, 1), h = std::max(want.h, 1);
        if (entries_.count(KeyRef{want.name, w, h}) || failed_.count(want.name) ||
            !PlainFileName(want.name))
            continue;
        bool queued = false;
        for (const SpriteJob& j : jobs)
            queued = queued || (j.w == w && j.h == h && j.name == want.name);
        if (queued) continue;
        SpriteJob job;
        job.name = std::string(want.name);
        job.w = w;
        job.h = h;
        job.svg = EndsWith(want.name, ".svg");
        job.data = ReadFile(dir_ + "/" + job.name, job.error);
        if (!job.error.empty()) continue;
        SpriteRegion region;
        const bool plain = job.svg && MakePlain(job.data, region);
        if (plain || (job.svg && disk_ && LoadKept(job.data, w, h, region))) {
            made_.loaded += plain ? 0 : 1;
            region.lastUsed = frame_;
            entries_.emplace(Key{job.name, w, h}, std::move(region));
            continue;
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

void SpriteCache::MakeAll(const std::vector<Want>& wants, Log& log) {
    std::vector<SpriteJob> jobs = Sort(wants);
    if (jobs.size() < 2) { // Get draws a single one as well
        ReportDiskProblems(log);
        return;
    }
#ifdef __EMSCRIPTEN__
    const size_t threads = 1; // the page's build has no threads
#else
    const unsigned cores = UsableCores();
    const size_t threads = std::min<size_t>({jobs.size(), cores, 8});
#endif
    std::atomic<size_t> next{0};
    // Each thread keeps what it drew on disk too: writing megabytes is no
    // work for the frame waiting on them.
    PixelCache* disk = disk_.get();
    auto work = [&jobs, &next, disk] {
        for (size_t i; (i = next++) < jobs.size();) {
            SpriteJob& job = jobs[i];
            job.ok = Rasterise(job.data, job.svg, job.w, job.h, job.pixels, job.error);
            if (job.ok && job.svg && disk) disk->Store(job.data, job.pixels);
            job.stored = job.ok && job.svg && disk;
        }
    };
    std::vector<std::thread> pool;
    try {
        for (size_t t = 1; t < threads; ++t)
            pool.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads then; this one works through the rest.
    }
    work();
    for (std::thread& t : pool)
        t.join();
    if (!pool.empty()) trimIn_ = 2;
    // Textures are made on this thread, in the order asked for.
    for (SpriteJob& job : jobs) {
        SpriteRegion region;
        const bool kept =
            job.ok && Keep(job.data, job.svg && !job.stored, job.pixels, region, job.error);
        job.pixels = {}; // in the texture now: not held while the others are made
        if (!kept) continue;
        region.lastUsed = frame_;
        entries_.emplace(Key{job.name, job.w, job.h}, std::move(region));
    }
    ReportDiskProblems(log);
}

void SpriteCache::ReportDiskProblems(Log& log) {
    if (disk_)
        for (const std::string& problem : disk_->TakeProblems())
            log.Error(problem);
}

bool SpriteCache::Place(const SpritePixels& s, SpriteRegion& out) {
    // Half a page, borders included: on a 1024 page the limit is 510, and a sprite 510 wide takes
    // 512 with its border, so two fit side by side.
    const int limit = pageSize_ / 2 - 2 * kBorder;
    const int pitch = s.w * 4;
    if (!atlas_ || s.w > limit || s.h > limit) {
        // The pixels are ARGB; the opaque format differs only in ignoring the top byte, so the
        // same bytes and pitch serve both.
        SDL_Texture* t = SDL_CreateTexture(
            renderer_, s.opaque ? opaqueFormat_ : Uint32{SDL_PIXELFORMAT_ARGB8888},
            software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, s.w, s.h);
        if (!t) return false;
        if (SDL_UpdateTexture(t, nullptr, s.pixels.get(), pitch) != 0) {
            SDL_DestroyTexture(t);
            return false;
        }
        Prepare(t);
        out.owned = true;
        out.bytes = static_cast<size_t>(pitch) * s.h;
        textureBytes_ += out.bytes;
        out.texture = t;
        out.src = {0, 0, s.w, s.h};
        return true;
    }
    const int bw = s.w + 2 * kBorder, bh = s.h + 2 * kBorder;
    std::optional<PackedSpot> spot;
    Page* page = nullptr;
    for (Page& p : pages_)
        if ((spot = p.packer.Insert(bw, bh))) {
            page = &p;
            break;
        }
    if (!page) {
        // Only the packed rectangles and their borders are ever written or
        // sampled, so the rest of a page is left as the renderer made it.
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
        if (!t) return false;
        Prepare(t);
        pages_.push_back({t, ShelfPacker(pageSize_, pageSize_)});
        textureBytes_ += static_cast<size_t>(pageSize_) * pageSize_ * 4;
        page = &pages_.back();
        // Cannot fail on a fresh page: bw and bh are at most half its side.
        spot = page->packer.Insert(bw, bh);
    }
    // The sprite, then its transparent frame, which keeps filtering from
    // bleeding neighbours in.
    SDL_Rect inner{spot->x + kBorder, spot->y + kBorder, s.w, s.h};
    if (SDL_UpdateTexture(page->texture, &inner, s.pixels.get(), pitch) != 0) return false;
    const std::vector<uint32_t> clear(static_cast<size_t>(std::max(bw, bh)), 0);
    // Top, bottom, left, right. A 100 x 50 sprite at spot (0, 0) claims 102 x 52 and has inner {1,
    // 1, 100, 50}.
    const SDL_Rect frame[] = {{spot->x, spot->y, bw, kBorder},
                              {spot->x, spot->y + bh - kBorder, bw, kBorder},
                              {spot->x, spot->y + kBorder, kBorder, s.h},
                              {spot->x + bw - kBorder, spot->y + kBorder, kBorder, s.h}};
    for (const SDL_Rect& edge : frame)
        if (SDL_UpdateTexture(page->texture, &edge, clear.data(), edge.w * 4) != 0) return false;
    out.texture = page->texture;
    out.src = inner;
    return true;
}

} // namespace zb::sdl
