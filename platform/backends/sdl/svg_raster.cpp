#include "platform/backends/sdl/svg_raster.h"

#include "platform/backends/sdl/sprite_jobs.h"

#ifdef ZB_HAVE_RSVG
#include <SDL.h>
#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <filesystem>
#include <librsvg/rsvg.h>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

namespace zb::sdl {

namespace {

// The functions used, looked up once in the library and the ones it brings
// in (cairo, GObject).
struct Rsvg {
    decltype(&rsvg_handle_new_from_data) newFromData = nullptr;
    decltype(&rsvg_handle_render_document) render = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&cairo_image_surface_create_for_data) surface = nullptr;
    decltype(&cairo_create) create = nullptr;
    decltype(&cairo_destroy) destroy = nullptr;
    decltype(&cairo_surface_flush) flush = nullptr;
    decltype(&cairo_surface_destroy) surfaceDestroy = nullptr;
    bool ok = false;

    Rsvg() {
        void* lib = SDL_LoadObject(ZB_RSVG_LIBRARY);
        if (!lib) return;
        auto find = [lib](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
                SDL_LoadFunction(lib, name));
            return fn != nullptr;
        };
        ok = find(newFromData, "rsvg_handle_new_from_data") &&
             find(render, "rsvg_handle_render_document") && find(unref, "g_object_unref") &&
             find(errorFree, "g_error_free") &&
             find(surface, "cairo_image_surface_create_for_data") && find(create, "cairo_create") &&
             find(destroy, "cairo_destroy") && find(flush, "cairo_surface_flush") &&
             find(surfaceDestroy, "cairo_surface_destroy");
        // Kept open for the rest of the run, as SDL_image is.
    }
};

const Rsvg& Library() {
    static const Rsvg lib;
    return lib;
}

// cairo's pixels carry their colour multiplied by their alpha; sprites are
// kept as they are drawn over others, unmultiplied.
void Unpremultiply(uint32_t* px, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = px[i], a = p >> 24;
        if (a == 255 || a == 0) continue;
        auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        px[i] = a << 24 | un(p >> 16 & 255) << 16 | un(p >> 8 & 255) << 8 | un(p & 255);
    }
}

} // namespace

RsvgPreload::RsvgPreload() {
    try {
        thread_ = std::thread([] { Library(); });
    } catch (const std::system_error&) {
        // Opened when first needed then.
    }
}

RsvgPreload::~RsvgPreload() {
    if (thread_.joinable()) thread_.join();
}

std::unique_ptr<RsvgPreload> RsvgPreload::IfNothingKept(const std::string& dir) {
    std::error_code ec;
    const std::filesystem::path sprites = std::filesystem::path(dir) / "sprites";
    const bool kept = !dir.empty() && std::filesystem::exists(sprites, ec) &&
                      !std::filesystem::is_empty(sprites, ec);
    return kept ? nullptr : std::make_unique<RsvgPreload>();
}

namespace {

// Rows y0 to y1 of the w x h picture, into `rows` (w pixels a row): a
// handle of its own, so that bands of one picture can be drawn at once.
bool DrawRows(const Rsvg& lib, const std::string& svg, int w, int h, int y0, int y1, uint32_t* rows,
              std::string& error) {
    GError* problem = nullptr;
    RsvgHandle* handle =
        lib.newFromData(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &problem);
    if (!handle) {
        error = problem ? problem->message : "librsvg cannot read it";
        if (problem) lib.errorFree(problem);
        return false;
    }
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(y1 - y0);
    std::memset(rows, 0, n * 4);
    cairo_surface_t* surface =
        lib.surface(reinterpret_cast<unsigned char*>(rows), CAIRO_FORMAT_ARGB32, w, y1 - y0, w * 4);
    cairo_t* cr = lib.create(surface);
    // The whole picture, moved up by whole rows: the band sees its part.
    const RsvgRectangle viewport{0, static_cast<double>(-y0), static_cast<double>(w),
                                 static_cast<double>(h)};
    const gboolean drawn = lib.render(handle, cr, &viewport, &problem);
    lib.destroy(cr);
    lib.flush(surface);
    lib.surfaceDestroy(surface);
    lib.unref(handle);
    if (!drawn) {
        error = problem ? problem->message : "librsvg cannot draw it";
        if (problem) lib.errorFree(problem);
        return false;
    }
    Unpremultiply(rows, n);
    return true;
}

// Pictures this large are drawn in bands on several threads (a background
// is the longest job of a first frame).
constexpr size_t kBandPixels = 256 * 1024;
constexpr unsigned kMaxBands = 4;

} // namespace

bool RasteriseWithRsvg(const std::string& svg, int w, int h, SpritePixels& out,
                       std::string& error) {
    const Rsvg& lib = Library();
    if (!lib.ok || w <= 0 || h <= 0) return false;
    out.Allocate(w, h);
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    const unsigned cores = UsableCores();
    const int bands =
        n < kBandPixels ? 1
                        : static_cast<int>(std::min({cores, kMaxBands, static_cast<unsigned>(h)}));
    std::vector<std::string> errors(static_cast<size_t>(bands));
    std::vector<char> ok(static_cast<size_t>(bands), 0);
    auto band = [&](int b) {
        const int y0 = h * b / bands, y1 = h * (b + 1) / bands;
        ok[static_cast<size_t>(b)] =
            DrawRows(lib, svg, w, h, y0, y1, out.pixels.get() + static_cast<size_t>(y0) * w,
                     errors[static_cast<size_t>(b)]);
    };
    std::vector<std::thread> helpers;
    for (int b = 1; b < bands; ++b) {
        try {
            helpers.emplace_back(band, b);
        } catch (const std::system_error&) {
            band(b); // drawn here then
        }
    }
    band(0);
    for (std::thread& t : helpers)
        t.join();
    for (int b = 0; b < bands; ++b)
        if (!ok[static_cast<size_t>(b)]) {
            error = errors[static_cast<size_t>(b)];
            out = SpritePixels{};
            return false;
        }
    return true;
}

} // namespace zb::sdl

#else

namespace zb::sdl {

bool RasteriseWithRsvg(const std::string&, int, int, SpritePixels&, std::string&) {
    return false;
}

RsvgPreload::RsvgPreload() = default;
RsvgPreload::~RsvgPreload() = default;

std::unique_ptr<RsvgPreload> RsvgPreload::IfNothingKept(const std::string&) {
    return nullptr;
}

} // namespace zb::sdl

#endif
