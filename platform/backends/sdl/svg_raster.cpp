#include "platform/backends/sdl/svg_raster.h"

#ifdef ZB_HAVE_RSVG
#include <SDL.h>
#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <filesystem>
#include <librsvg/rsvg.h>
#include <system_error>
#include <type_traits>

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

bool RasteriseWithRsvg(const std::string& svg, int w, int h, SpritePixels& out,
                       std::string& error) {
    const Rsvg& lib = Library();
    if (!lib.ok || w <= 0 || h <= 0) return false;
    GError* problem = nullptr;
    RsvgHandle* handle =
        lib.newFromData(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &problem);
    if (!handle) {
        error = problem ? problem->message : "librsvg cannot read it";
        if (problem) lib.errorFree(problem);
        return false;
    }
    out.Allocate(w, h);
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::memset(out.pixels.get(), 0, n * 4);
    cairo_surface_t* surface = lib.surface(reinterpret_cast<unsigned char*>(out.pixels.get()),
                                           CAIRO_FORMAT_ARGB32, w, h, w * 4);
    cairo_t* cr = lib.create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(w), static_cast<double>(h)};
    const gboolean drawn = lib.render(handle, cr, &viewport, &problem);
    lib.destroy(cr);
    lib.flush(surface);
    lib.surfaceDestroy(surface);
    lib.unref(handle);
    if (!drawn) {
        error = problem ? problem->message : "librsvg cannot draw it";
        if (problem) lib.errorFree(problem);
        out = SpritePixels{};
        return false;
    }
    Unpremultiply(out.pixels.get(), n);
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
