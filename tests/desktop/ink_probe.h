#pragma once
// Where one item of a frame lands as the player sees it: the frame is drawn
// by SDL's software renderer without the item and again with it, and the
// pixels that change are the item's ink. What lay under them says what the
// item covers: a label's letters on a frame's rim, an arrow over a plant.
#ifdef ZB_HAVE_SDL
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/surface_target.h"
#include "platform/render/draw_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zbtest {

struct Ink {
    struct Pixel {
        int x, y;
        uint32_t under; // 0xRRGGBB of the frame there without the item
    };
    std::vector<Pixel> pixels;
};

// The colour most of the covered pixels have, and those that stray from it.
struct Plainness {
    uint32_t plain = 0;
    size_t off = 0;
    uint32_t worst = 0;
};

inline int ColourDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(static_cast<int>((a >> shift) & 255) -
                                 static_cast<int>((b >> shift) & 255)));
    return d;
}

inline std::string Hex(uint32_t c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", c & 0xffffff);
    return buf;
}

inline Plainness PlainnessOf(const Ink& ink, int tolerance = 12) {
    Plainness p;
    std::map<uint32_t, size_t> counts;
    for (const Ink::Pixel& px : ink.pixels)
        ++counts[px.under];
    size_t best = 0;
    for (const auto& [colour, n] : counts)
        if (n > best) {
            best = n;
            p.plain = colour;
        }
    p.worst = p.plain;
    for (const Ink::Pixel& px : ink.pixels) {
        int d = ColourDistance(px.under, p.plain);
        if (d <= tolerance) continue;
        ++p.off;
        if (d > ColourDistance(p.worst, p.plain)) p.worst = px.under;
    }
    return p;
}

class InkProbe {
public:
    static constexpr int kWidth = 1360, kHeight = 768;

    // `fontPath` empty: no labels are drawn.
    explicit InkProbe(const std::string& fontPath) {
        std::string error;
        target_ = zb::sdl::SurfaceTarget::Create(kWidth, kHeight, error);
        if (target_)
            renderer_ = std::make_unique<zb::sdl::SdlRenderer>(
                target_->renderer(), zb::sdl::RendererConfig{ZB_CONTENT_DIR "/sprites", fontPath});
    }
    bool ready() const { return renderer_ != nullptr; }

    // The ink of `item` drawn at `place` among the items of `without`.
    Ink Of(const zb::DrawList& without, size_t place, const zb::DrawItem& item, zb::Log& log) {
        std::vector<uint32_t> before = Draw(without, log);
        zb::DrawList with = without;
        with.items.insert(with.items.begin() + static_cast<std::ptrdiff_t>(place), item);
        std::vector<uint32_t> after = Draw(with, log);
        Ink ink;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                size_t i = static_cast<size_t>(y) * kWidth + x;
                if (before[i] != after[i]) ink.pixels.push_back({x, y, before[i]});
            }
        return ink;
    }

private:
    std::vector<uint32_t> Draw(const zb::DrawList& list, zb::Log& log) {
        renderer_->Draw(list, log);
        std::vector<uint32_t> px(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                px[static_cast<size_t>(y) * kWidth + x] = target_->Pixel(x, y);
        return px;
    }

    std::unique_ptr<zb::sdl::SurfaceTarget> target_;
    std::unique_ptr<zb::sdl::SdlRenderer> renderer_;
};

} // namespace zbtest
#endif
