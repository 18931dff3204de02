#include "platform/backends/sdl/sprite_cache.h"

#include "platform/backends/sdl/svg_size.h"
#include "platform/services/log.h"

#include <SDL_image.h>
#include <algorithm>
#include <fstream>
#include <iterator>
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

// Below this size a sprite is blended in one go.
constexpr int kPatchMinSide = 128;
constexpr int kPatchTile = 8;

bool Uniform(const SDL_Surface* s, uint32_t& colour) {
    const uint32_t first = *static_cast<const uint32_t*>(s->pixels);
    if (first >> 24 != 255) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                           y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (px[x] != first) return false;
    }
    colour = first & 0xffffff;
    return true;
}

} // namespace

std::vector<SpritePatch> FindPatches(const SDL_Surface* s, int tile) {
    std::vector<SpritePatch> out;
    const int cols = (s->w + tile - 1) / tile, rows = (s->h + tile - 1) / tile;
    // 0 empty, 1 opaque, 2 mixed, per tile.
    std::vector<uint8_t> kind(static_cast<size_t>(cols) * rows, 0);
    for (int y = 0; y < s->h; ++y) {
        const auto* px = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                           y * s->pitch);
        for (int c = 0; c < cols; ++c) {
            uint8_t& k = kind[static_cast<size_t>(y / tile) * cols + c];
            if (k == 2) continue;
            const int x1 = std::min(s->w, (c + 1) * tile);
            for (int x = c * tile; x < x1; ++x) {
                uint32_t a = px[x] >> 24;
                uint8_t here = a == 255 ? 1 : a == 0 ? 0 : 2;
                bool first = y % tile == 0 && x == c * tile;
                if (first)
                    k = here;
                else if (k != here)
                    k = 2;
                if (k == 2) break;
            }
        }
    }
    // Runs of one kind along each row of tiles; a row laid out like the one
    // above it extends those patches downwards.
    std::vector<SpritePatch> previous;
    std::vector<size_t> previousAt;
    for (int r = 0; r < rows; ++r) {
        std::vector<SpritePatch> runs;
        const int y0 = r * tile, h = std::min(s->h, y0 + tile) - y0;
        for (int c = 0; c < cols;) {
            uint8_t k = kind[static_cast<size_t>(r) * cols + c];
            int c1 = c + 1;
            while (c1 < cols && kind[static_cast<size_t>(r) * cols + c1] == k)
                ++c1;
            if (k != 0)
                runs.push_back({{c * tile, y0, std::min(s->w, c1 * tile) - c * tile, h}, k == 1});
            c = c1;
        }
        bool same = runs.size() == previous.size();
        for (size_t i = 0; same && i < runs.size(); ++i)
            same = runs[i].rect.x == previous[i].rect.x && runs[i].rect.w == previous[i].rect.w &&
                   runs[i].opaque == previous[i].opaque;
        if (same && !runs.empty()) {
            for (size_t i : previousAt)
                out[i].rect.h += h;
            continue;
        }
        previous = runs;
        previousAt.clear();
        for (const SpritePatch& p : runs) {
            previousAt.push_back(out.size());
            out.push_back(p);
        }
    }
    return out;
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::string spriteDir, bool atlas)
    : renderer_(renderer), dir_(std::move(spriteDir)), atlas_(atlas) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
        pageSize_ = std::min({pageSize_, info.max_texture_width, info.max_texture_height});
}

SpriteCache::~SpriteCache() {
    Clear();
}

void SpriteCache::Clear() {
    for (Page& p : pages_)
        SDL_DestroyTexture(p.texture);
    for (SDL_Texture* t : own_)
        SDL_DestroyTexture(t);
    pages_.clear();
    own_.clear();
    entries_.clear();
}

const SpriteRegion* SpriteCache::Get(std::string_view name, int w, int h, Log& log) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (auto it = entries_.find(KeyRef{name, w, h}); it != entries_.end()) return &it->second;
    if (failed_.count(name)) return nullptr;
    std::string file(name), error;
    SDL_Surface* surface = nullptr;
    if (!PlainFileName(name))
        error = "is not a file name";
    else
        surface = Rasterise(file, w, h, error);
    SpriteRegion region;
    if (surface && !Place(surface, region)) error = SDL_GetError();
    if (surface && region.texture) {
        if (surface->w >= kPatchMinSide && surface->h >= kPatchMinSide)
            region.patches = FindPatches(surface, kPatchTile);
        region.uniform = Uniform(surface, region.colour);
    }
    if (surface) SDL_FreeSurface(surface);
    if (!region.texture) {
        failed_.insert(file);
        log.Error("Sprite '" + file + "' cannot be drawn: " + error);
        return nullptr;
    }
    return &entries_.emplace(Key{file, w, h}, region).first->second;
}

SDL_Surface* SpriteCache::Rasterise(const std::string& name, int w, int h,
                                    std::string& error) const {
    std::string path = dir_ + "/" + name;
    std::ifstream in(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = "cannot read " + path;
        return nullptr;
    }
    if (data.empty()) {
        error = "missing or empty file " + path;
        return nullptr;
    }
    bool svg = EndsWith(name, ".svg");
    if (svg) data = StretchSvg(data, w, h);
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* raw = rw ? (svg ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0)) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!raw) {
        error = IMG_GetError();
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!argb) error = SDL_GetError();
    return argb;
}

bool SpriteCache::Place(SDL_Surface* s, SpriteRegion& out) {
    const int limit = pageSize_ / 2 - 2 * kBorder;
    if (!atlas_ || s->w > limit || s->h > limit) {
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        if (!t) return false;
        Prepare(t);
        own_.push_back(t);
        out.texture = t;
        out.src = {0, 0, s->w, s->h};
        return true;
    }
    const int bw = s->w + 2 * kBorder, bh = s->h + 2 * kBorder;
    std::optional<PackedSpot> spot;
    Page* page = nullptr;
    for (Page& p : pages_)
        if ((spot = p.packer.Insert(bw, bh))) {
            page = &p;
            break;
        }
    if (!page) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
        if (!t) return false;
        Prepare(t);
        std::vector<uint32_t> clear(static_cast<size_t>(pageSize_) * pageSize_, 0);
        SDL_UpdateTexture(t, nullptr, clear.data(), pageSize_ * 4);
        pages_.push_back({t, ShelfPacker(pageSize_, pageSize_)});
        page = &pages_.back();
        spot = page->packer.Insert(bw, bh);
    }
    SDL_Surface* framed = SDL_CreateRGBSurfaceWithFormat(0, bw, bh, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!framed) return false;
    SDL_FillRect(framed, nullptr, 0);
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    SDL_Rect inner{kBorder, kBorder, s->w, s->h};
    SDL_BlitSurface(s, nullptr, framed, &inner);
    SDL_Rect dst{spot->x, spot->y, bw, bh};
    int rc = SDL_UpdateTexture(page->texture, &dst, framed->pixels, framed->pitch);
    SDL_FreeSurface(framed);
    if (rc != 0) return false;
    out.texture = page->texture;
    out.src = {spot->x + kBorder, spot->y + kBorder, s->w, s->h};
    return true;
}

} // namespace zb::sdl
