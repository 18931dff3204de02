// Drawing a frame against the raw SDL calls it comes down to: the settled
// treatment (patient grown, tube and panel in) drawn by the game's renderer
// into a 1360x768 picture with SDL's software renderer, and the very calls
// that drawing made, recorded and replayed straight into SDL. The difference
// is what the renderer itself costs: the draw list, the sprite lookups, the
// patch splitting. zb_limits is linked with --wrap for these calls, so the
// recording sees every one the renderer makes.
#include "limits.h"

#include "app/session.h"
#include "platform/backends/sdl/font_lookup.h"
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/surface_target.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// One SDL call with its arguments. Rectangles and points are copied, since the renderer's own may
// be gone by the time of the replay; the renderer and texture are kept as bare pointers and must
// still be alive then.
struct Call {
    enum Kind {
        ClipRect,
        DrawBlend,
        DrawColor,
        FillRect,
        FillRectF,
        ColorMod,
        AlphaMod,
        TextureBlend,
        CopyF,
        CopyExF
    } kind;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // These keep a null argument apart from a zero rectangle. To SDL a null clip turns clipping
    // off, a null source is the whole texture and a null destination the whole target.
    bool hasRect = false, hasSrc = false, hasDst = false, hasCentre = false;
    SDL_Rect rect{}, src{};
    SDL_FRect rectF{}, dst{};
    SDL_FPoint centre{};
    Uint8 r = 0, g = 0, b = 0, a = 0;
    int mode = 0;
    double angle = 0;
    int flip = 0;
};

// Null while nothing is recorded. It borrows a vector of DrawVsRawInner and is set around a single
// Render, so the timed frames add no calls.
std::vector<Call>* g_recording = nullptr;

void Record(const Call& c) {
    if (g_recording) g_recording->push_back(c);
}

} // namespace

extern "C" {
// The linker binds the __real_ names to SDL's own functions and sends the renderer's plain calls
// to the __wrap_ ones. Both need C linkage, because the linker matches the unmangled names.
int __real_SDL_RenderSetClipRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_SetRenderDrawBlendMode(SDL_Renderer*, SDL_BlendMode);
int __real_SDL_SetRenderDrawColor(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8);
int __real_SDL_RenderFillRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_RenderFillRectF(SDL_Renderer*, const SDL_FRect*);
int __real_SDL_SetTextureColorMod(SDL_Texture*, Uint8, Uint8, Uint8);
int __real_SDL_SetTextureAlphaMod(SDL_Texture*, Uint8);
int __real_SDL_SetTextureBlendMode(SDL_Texture*, SDL_BlendMode);
int __real_SDL_RenderCopyF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*);
int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                             const SDL_FPoint*, SDL_RendererFlip);

// Like the wrappers after it, notes the arguments, then passes them on unchanged and returns SDL's
// own result, so the renderer behaves the same whether or not a recording is on.
int __wrap_SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    Call c{Call::ClipRect};
    c.renderer = r;
    // The assignment is meant: it stores whether there is a rectangle and lets the copy happen
    // only if there is one.
    if ((c.hasRect = rect != nullptr)) c.rect = *rect;
    Record(c);
    return __real_SDL_RenderSetClipRect(r, rect);
}
int __wrap_SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode mode) {
    Call c{Call::DrawBlend};
    c.renderer = r;
    c.mode = mode;
    Record(c);
    return __real_SDL_SetRenderDrawBlendMode(r, mode);
}
int __wrap_SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 red, Uint8 g, Uint8 b, Uint8 a) {
    Call c{Call::DrawColor};
    c.renderer = r;
    c.r = red;
    c.g = g;
    c.b = b;
    c.a = a;
    Record(c);
    return __real_SDL_SetRenderDrawColor(r, red, g, b, a);
}
int __wrap_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    Call c{Call::FillRect};
    c.renderer = r;
    if ((c.hasRect = rect != nullptr)) c.rect = *rect;
    Record(c);
    return __real_SDL_RenderFillRect(r, rect);
}
int __wrap_SDL_RenderFillRectF(SDL_Renderer* r, const SDL_FRect* rect) {
    Call c{Call::FillRectF};
    c.renderer = r;
    // Float rectangles go to rectF and integer ones to rect. Replay picks the field by the call's
    // kind, so the two must agree.
    if ((c.hasRect = rect != nullptr)) c.rectF = *rect;
    Record(c);
    return __real_SDL_RenderFillRectF(r, rect);
}
// Colour, alpha and blend mode stay on the texture until they are set again, so they have to be
// replayed in their place among the copies.
int __wrap_SDL_SetTextureColorMod(SDL_Texture* t, Uint8 red, Uint8 g, Uint8 b) {
    Call c{Call::ColorMod};
    c.texture = t;
    c.r = red;
    c.g = g;
    c.b = b;
    Record(c);
    return __real_SDL_SetTextureColorMod(t, red, g, b);
}
int __wrap_SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 a) {
    Call c{Call::AlphaMod};
    c.texture = t;
    c.a = a;
    Record(c);
    return __real_SDL_SetTextureAlphaMod(t, a);
}
int __wrap_SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode mode) {
    Call c{Call::TextureBlend};
    c.texture = t;
    c.mode = mode;
    Record(c);
    return __real_SDL_SetTextureBlendMode(t, mode);
}
int __wrap_SDL_RenderCopyF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src,
                           const SDL_FRect* dst) {
    Call c{Call::CopyF};
    c.renderer = r;
    c.texture = t;
    if ((c.hasSrc = src != nullptr)) c.src = *src;
    if ((c.hasDst = dst != nullptr)) c.dst = *dst;
    Record(c);
    return __real_SDL_RenderCopyF(r, t, src, dst);
}
int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src,
                             const SDL_FRect* dst, double angle, const SDL_FPoint* centre,
                             SDL_RendererFlip flip) {
    Call c{Call::CopyExF};
    c.renderer = r;
    c.texture = t;
    if ((c.hasSrc = src != nullptr)) c.src = *src;
    if ((c.hasDst = dst != nullptr)) c.dst = *dst;
    // A null centre makes SDL turn the picture about the middle of its destination, which a stored
    // zero point would not do.
    if ((c.hasCentre = centre != nullptr)) c.centre = *centre;
    c.angle = angle;
    c.flip = flip;
    Record(c);
    return __real_SDL_RenderCopyExF(r, t, src, dst, angle, centre, flip);
}
} // extern "C"

namespace zblimits {

namespace {

// Makes the recorded calls again in their order. Going to the __real_ functions leaves out the
// wrappers, so a replay is never recorded and pays nothing for the bookkeeping. A new kind of call
// needs its enum value, its wrapper and a case here.
void Replay(const std::vector<Call>& calls) {
    for (const Call& c : calls) {
        switch (c.kind) {
        case Call::ClipRect:
            __real_SDL_RenderSetClipRect(c.renderer, c.hasRect ? &c.rect : nullptr);
            break;
        case Call::DrawBlend:
            // The mode was stored as a plain int, as the flip is below, so it is cast back for
            // SDL.
            __real_SDL_SetRenderDrawBlendMode(c.renderer, static_cast<SDL_BlendMode>(c.mode));
            break;
        case Call::DrawColor:
            __real_SDL_SetRenderDrawColor(c.renderer, c.r, c.g, c.b, c.a);
            break;
        case Call::FillRect:
            __real_SDL_RenderFillRect(c.renderer, c.hasRect ? &c.rect : nullptr);
            break;
        case Call::FillRectF:
            __real_SDL_RenderFillRectF(c.renderer, c.hasRect ? &c.rectF : nullptr);
            break;
        case Call::ColorMod:
            __real_SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
            break;
        case Call::AlphaMod:
            __real_SDL_SetTextureAlphaMod(c.texture, c.a);
            break;
        case Call::TextureBlend:
            __real_SDL_SetTextureBlendMode(c.texture, static_cast<SDL_BlendMode>(c.mode));
            break;
        case Call::CopyF:
            __real_SDL_RenderCopyF(c.renderer, c.texture, c.hasSrc ? &c.src : nullptr,
                                   c.hasDst ? &c.dst : nullptr);
            break;
        case Call::CopyExF:
            __real_SDL_RenderCopyExF(
                c.renderer, c.texture, c.hasSrc ? &c.src : nullptr, c.hasDst ? &c.dst : nullptr,
                c.angle, c.hasCentre ? &c.centre : nullptr, static_cast<SDL_RendererFlip>(c.flip));
            break;
        }
    }
}

// At the 1/60 s step used below this is 5 s of game time.
constexpr int kSettleFrames = 300; // the patient has grown, the tube and panel are in

} // namespace

// zb_limits --inner NAME CACHE_DIR DATA_DIR FRAMES
int DrawVsRawInner(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string cache = argv[0], data = argv[1];
    const int frames = std::atoi(argv[2]);
    std::string error;
    auto target = zb::sdl::SurfaceTarget::Create(1360, 768, error);
    if (!target) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    app::Options o;
    o.content = {ContentDir(), SoundsDir(), ContentDir() + "/locale"};
    o.startScene = 3;
    o.offline = true;
    o.dataDir = data;
    zb::sdl::RendererConfig config;
    config.spriteDir = o.content.sprites();
    config.fontPath = zb::sdl::FindFont(o.content.root, error);
    config.cacheDir = cache;
    // Declared before the session that is given its address, so it is destroyed after it.
    zb::sdl::SdlRenderer renderer(target->renderer(), config);
    renderer.SetDrawing(false);
    zb::Backends b;
    b.render = &renderer;
    auto session = app::Session::Create(o, std::move(b), error);
    if (!session) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    for (int i = 0; i < kSettleFrames; ++i)
        session->Frame(1.0 / 60);
    renderer.SetDrawing(true);
    zb::World& world = session->world();
    SDL_Renderer* sdl = target->renderer();
    // Not recorded, so the work of making sprites stays out of the call list.
    renderer.Render(world); // every sprite made once
    // SDL queues render commands. Flushing here keeps this frame's work from spilling into the
    // next one.
    SDL_RenderFlush(sdl);
    std::vector<Call> calls;
    // No Frame call comes between this render and the timed ones, so the session is not stepped
    // and the recording stands for the same picture.
    g_recording = &calls;
    renderer.Render(world);
    g_recording = nullptr;
    SDL_RenderFlush(sdl);
    // One replay before the measurement, so that the raw side too has run once when Compare
    // begins.
    Replay(calls);
    SDL_RenderFlush(sdl);
    // Sections ignores this line, since it does not begin with "section".
    std::printf("calls %zu items %zu\n", calls.size(), renderer.stats().items);
    // The two names here are the keys DrawVsRaw looks up in the map from Sections.
    Compare(
        "drawing",
        [&] {
            renderer.Render(world);
            // The flush belongs to the measured work on both sides. Without it the pixels of one
            // side could be drawn, and paid for, during the other's turn.
            SDL_RenderFlush(sdl);
        },
        "raw",
        [&] {
            Replay(calls);
            SDL_RenderFlush(sdl);
        },
        frames);
    session->Finish();
    return 0;
}

// Runs the inner measurement natively and, where sections can be counted, once more under
// callgrind. The row's ratio comes from the instruction counts if both are there and from wall
// time if not; with no usable native times the row is skipped.
Result DrawVsRaw(Context& ctx) {
    static const char* kName = "drawing vs raw SDL calls of the same frame";
    Result r;
    r.goal = "<= 1.1x";
    // Asked for once and shared by both runs; a second Folder call would empty the cache the first
    // run filled.
    const std::string cache = ctx.Folder("draw_cache"), data = ctx.Folder("draw_data");
    std::string why;
    // Natively first: it times both, and fills the sprite cache that the
    // counted run then loads from.
    const int frames = ctx.quick() ? 30 : 100;
    auto timed = ctx.Sections(kName, {cache, data, std::to_string(frames)}, false, why);
    // The zero check protects the division below. `why` may be empty here if the run succeeded but
    // printed no such sections.
    if (!timed.count("drawing") || !timed.count("raw") || timed["raw"] == 0) {
        r.skipped = true;
        r.notes.push_back(why.empty() ? "the drawing run measured nothing" : why);
        return r;
    }
    const double wallRatio =
        static_cast<double>(timed["drawing"]) / static_cast<double>(timed["raw"]);
    // Three frames are enough here: instruction counts hardly vary from run to run, and callgrind
    // is slow.
    auto counted = ctx.CanCountSections() ? ctx.Sections(kName, {cache, data, "3"}, true, why)
                                          : std::map<std::string, uint64_t>{};
    if (counted.count("drawing") && counted.count("raw") && counted["raw"] > 0) {
        // The divisor has to match the "3" passed as the frame count above. The ratio needs none,
        // as both sides ran equally often.
        r.measured = Millions(static_cast<double>(counted["drawing"]) / 3) + " instructions";
        r.reference = "raw calls: " + Millions(static_cast<double>(counted["raw"]) / 3);
        r.ratio = static_cast<double>(counted["drawing"]) / static_cast<double>(counted["raw"]);
        r.notes.push_back("a frame of the settled treatment at 1360x768, software renderer, "
                          "instructions by callgrind; wall time " +
                          Fixed(wallRatio, 2) + "x");
    } else {
        // The total is in nanoseconds over all frames: 250,000,000 over 100 frames is 2.50 ms
        // each.
        r.measured = Fixed(static_cast<double>(timed["drawing"]) / frames / 1e6, 2) + " ms";
        r.reference =
            "raw calls: " + Fixed(static_cast<double>(timed["raw"]) / frames / 1e6, 2) + " ms";
        r.ratio = wallRatio;
        r.notes.push_back("wall time (" + why + ")");
    }
    r.met = r.ratio <= 1.1;
    return r;
}

} // namespace zblimits
