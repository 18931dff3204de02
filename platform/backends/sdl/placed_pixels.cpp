#include "platform/backends/sdl/placed_pixels.h"

#include "platform/backends/sdl/sprite_jobs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace zb::sdl {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180;

// How the source is sampled along a row of the box: texel coordinates of
// the first pixel's centre (less half a texel, so that the integer part is
// the first of the two texels blended) and their change per pixel, per row.
struct Mapping {
    double su0, sv0; // at the box's top-left pixel
    double ax, bx;   // per pixel along x
    double ay, by;   // per row
};

Mapping MapFor(const Placement& p, int srcW, int srcH, const PixelBox& box) {
    const double a = static_cast<double>(p.angle) * kDegToRad;
    const double c = std::cos(a), s = std::sin(a);
    const double sx = (p.flipX ? -1.0 : 1.0) * srcW / p.w;
    const double sy = (p.flipY ? -1.0 : 1.0) * srcH / p.h;
    const double dx = box.x + 0.5 - p.cx, dy = box.y + 0.5 - p.cy;
    Mapping m;
    // Back from the target into the sprite: the turn undone, then scaled.
    m.su0 = srcW / 2.0 - 0.5 + sx * (dx * c + dy * s);
    m.sv0 = srcH / 2.0 - 0.5 + sy * (-dx * s + dy * c);
    m.ax = sx * c;
    m.ay = sx * s;
    m.bx = -sy * s;
    m.by = sy * c;
    return m;
}

// The pixels i of a row, from `lo` to `hi`, for which f0 + i * d may lie in
// (low, high), a pixel to spare on each side.
void Narrow(double f0, double d, double low, double high, int& lo, int& hi) {
    if (std::fabs(d) < 1e-9) {
        if (f0 <= low || f0 >= high) hi = lo;
        return;
    }
    double a = (low - f0) / d, b = (high - f0) / d;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, static_cast<int>(std::clamp(std::floor(a), -1.0, 1e9)));
    hi = std::min(hi, static_cast<int>(std::clamp(std::ceil(b) + 1, -1.0, 1e9)));
}

// x * t / 255, rounded.
inline uint32_t Scale255(uint32_t x, uint32_t t) {
    const uint32_t v = x * t + 128;
    return (v + (v >> 8)) >> 8;
}

uint32_t Tinted(uint32_t p, uint32_t tint) {
    const uint32_t a = Scale255(p >> 24, tint & 255);
    if (a == 0) return 0;
    return a << 24 | Scale255((p >> 16) & 255, tint >> 24) << 16 |
           Scale255((p >> 8) & 255, (tint >> 16) & 255) << 8 | Scale255(p & 255, (tint >> 8) & 255);
}

// Four texels blended with weights summing to 256. Where all four are
// opaque the colours mix as they are; elsewhere each counts as much as it
// covers, so that the transparent pixels around a sprite (black, nothing)
// do not darken its edge.
uint32_t Blend(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx, uint32_t fy) {
    const uint32_t w11 = (fx * fy + 128) >> 8;
    const uint32_t w10 = fx - w11, w01 = fy - w11, w00 = 256 - fx - fy + w11;
    if (((t00 & t10 & t01 & t11) >> 24) == 255) {
        const uint32_t rb = ((t00 & 0xff00ff) * w00 + (t10 & 0xff00ff) * w10 +
                             (t01 & 0xff00ff) * w01 + (t11 & 0xff00ff) * w11 + 0x800080) >>
                            8;
        const uint32_t g = (((t00 >> 8) & 255) * w00 + ((t10 >> 8) & 255) * w10 +
                            ((t01 >> 8) & 255) * w01 + ((t11 >> 8) & 255) * w11 + 128) >>
                           8;
        return 0xff000000u | (rb & 0xff00ff) | g << 8;
    }
    if (((t00 | t10 | t01 | t11) >> 24) == 0) return 0;
    const uint32_t c00 = w00 * (t00 >> 24), c10 = w10 * (t10 >> 24), c01 = w01 * (t01 >> 24),
                   c11 = w11 * (t11 >> 24);
    const uint32_t cover = c00 + c10 + c01 + c11;
    const uint32_t a = (cover + 128) >> 8;
    if (a == 0) return 0;
    auto mix = [&](int shift) {
        const uint32_t sum = c00 * ((t00 >> shift) & 255) + c10 * ((t10 >> shift) & 255) +
                             c01 * ((t01 >> shift) & 255) + c11 * ((t11 >> shift) & 255);
        return (sum + cover / 2) / cover;
    };
    return a << 24 | mix(16) << 16 | mix(8) << 8 | mix(0);
}

} // namespace

PixelBox Covered(const Placement& p, int srcW, int srcH, const PixelBox& clip) {
    if (!(p.w > 0) || !(p.h > 0) || srcW <= 0 || srcH <= 0) return {};
    // Filtering reaches half a texel past the edge.
    const double hw = p.w / 2.0 + 0.5 * p.w / srcW, hh = p.h / 2.0 + 0.5 * p.h / srcH;
    const double a = static_cast<double>(p.angle) * kDegToRad;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const double rx = hw * c + hh * s, ry = hw * s + hh * c;
    const double x0 = std::floor(p.cx - rx), x1 = std::ceil(p.cx + rx);
    const double y0 = std::floor(p.cy - ry), y1 = std::ceil(p.cy + ry);
    const double cx0 = clip.x, cy0 = clip.y;
    const double cx1 = static_cast<double>(clip.x) + clip.w,
                 cy1 = static_cast<double>(clip.y) + clip.h;
    const double bx0 = std::max(x0, cx0), by0 = std::max(y0, cy0);
    const double bx1 = std::min(x1, cx1), by1 = std::min(y1, cy1);
    if (!(bx1 > bx0) || !(by1 > by0)) return {};
    return {static_cast<int>(bx0), static_cast<int>(by0), static_cast<int>(bx1 - bx0),
            static_cast<int>(by1 - by0)};
}

namespace {

// Rows `from` to `to` of the box; every row is worked out from `m` alone, so
// that the rows may be drawn in any order, on any thread, to the same pixels.
void DrawRows(const PixelsIn& src, const Mapping& m, bool drawable, uint32_t tint,
              const PixelBox& box, int from, int to, uint32_t* out, int outPitch) {
    const int sw = src.w, sh = src.h;
    const uint32_t solid = src.opaque ? 0xff000000u : 0;
    constexpr double kOne = 4294967296.0;
    // Outside the source a texel is transparent.
    auto texel = [&](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
        return src.pixels[static_cast<size_t>(y) * src.pitch + x] | solid;
    };
    for (int row = from; row < to; ++row) {
        uint32_t* line = out + static_cast<size_t>(row) * outPitch;
        int lo = 0, hi = drawable ? box.w : 0;
        const double su = m.su0 + row * m.ay, sv = m.sv0 + row * m.by;
        if (drawable) {
            Narrow(su, m.ax, -1, sw, lo, hi);
            Narrow(sv, m.bx, -1, sh, lo, hi);
        }
        if (hi <= lo) {
            std::fill(line, line + box.w, 0u);
            continue;
        }
        std::fill(line, line + lo, 0u);
        std::fill(line + hi, line + box.w, 0u);
        // 32.32 fixed point along the row: rounded, a texel centre hit
        // exactly stays exact, and the steps add up to no visible drift.
        int64_t u = std::llround((su + lo * m.ax) * kOne);
        int64_t v = std::llround((sv + lo * m.bx) * kOne);
        const int64_t du = std::llround(m.ax * kOne), dv = std::llround(m.bx * kOne);
        for (int i = lo; i < hi; ++i, u += du, v += dv) {
            const int x = static_cast<int>(u >> 32), y = static_cast<int>(v >> 32);
            const uint32_t fx = static_cast<uint32_t>(u >> 24) & 255;
            const uint32_t fy = static_cast<uint32_t>(v >> 24) & 255;
            uint32_t t00, t10, t01, t11;
            if (static_cast<unsigned>(x) < static_cast<unsigned>(sw - 1) &&
                static_cast<unsigned>(y) < static_cast<unsigned>(sh - 1)) {
                const uint32_t* at = src.pixels + static_cast<size_t>(y) * src.pitch + x;
                t00 = at[0] | solid;
                t10 = at[1] | solid;
                t01 = at[src.pitch] | solid;
                t11 = at[src.pitch + 1] | solid;
            } else {
                t00 = texel(x, y);
                t10 = texel(x + 1, y);
                t01 = texel(x, y + 1);
                t11 = texel(x + 1, y + 1);
            }
            const uint32_t px = Blend(t00, t10, t01, t11, fx, fy);
            line[i] = tint == 0xffffffffu || px == 0 ? px : Tinted(px, tint);
        }
    }
}

} // namespace

void DrawPlaced(const PixelsIn& src, const Placement& p, uint32_t tint, const PixelBox& box,
                uint32_t* out, int outPitch) {
    if (box.empty()) return;
    const bool drawable = src.pixels && src.w > 0 && src.h > 0 && p.w > 0 && p.h > 0;
    const Mapping m = drawable ? MapFor(p, src.w, src.h, box) : Mapping{};
    // A large sprite turned (the patient wobbling) is drawn in bands side by
    // side, so that its frame is not late; a small one is not worth a thread.
    int bands = 1; // the page's build has no threads
#ifndef __EMSCRIPTEN__
    constexpr long long kBandPixels = 1 << 17;
    const long long pixels = static_cast<long long>(box.w) * box.h;
    const long long cores = UsableCores(); // the process's own cores, not the machine's
    bands = static_cast<int>(std::min({pixels / kBandPixels + 1, cores, 4LL}));
#endif
    const int step = (box.h + bands - 1) / bands;
    std::vector<std::thread> helpers;
    int row = 0;
    try {
        for (; bands > 1 && row + step < box.h; row += step)
            helpers.emplace_back(DrawRows, std::cref(src), std::cref(m), drawable, tint,
                                 std::cref(box), row, row + step, out, outPitch);
    } catch (const std::system_error&) {
        // No more threads: this one draws the rest.
    }
    DrawRows(src, m, drawable, tint, box, row, box.h, out, outPitch);
    for (std::thread& t : helpers)
        t.join();
}

} // namespace zb::sdl
