/*
 * Turns the running world into JSON lines for the trace, so that tools outside the game can find
 * and check its objects. TraceSnapshot writes the state line first and then one line per object,
 * and does no work while the trace is off. ScreenBoxOf does the geometry: it picks the component
 * that gives an object its extent and projects two opposite corners to the screen. The small
 * helpers fill in the other fields, giving null where an object lacks the component concerned.
 */
#include "platform/scene/snapshot.h"

#include "platform/audio/audio_system.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/physics2d/collider.h"
#include "platform/render/button.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "platform/sdk/local_ads.h"
#include "platform/services/trace.h"
#include "platform/text/texts.h"
#include "platform/time/time.h"

#include <algorithm>
#include <cmath>

namespace zb {

std::optional<ScreenBox> ScreenBoxOf(World& world, const Object& o) {
    // Projection may flip an axis, so the corners are sorted per axis: (10, 200) and (50, 120)
    // become 10, 120, 50, 200.
    auto box = [](Vec2 a, Vec2 c) {
        return ScreenBox{std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x),
                         std::max(a.y, c.y)};
    };
    // A collider outranks an image or a text on the same object. With a collider but no main
    // camera there is no box at all; the code does not fall back to the image or text size.
    if (auto* col = o.GetComponent<Collider2D>()) {
        Camera* cam = world.mainCamera();
        if (!cam) return std::nullopt;
        Bounds b = col->bounds();
        return box(cam->WorldToScreenPoint(b.min), cam->WorldToScreenPoint(b.max));
    }
    Vec2 size{};
    if (auto* img = o.GetComponent<Image>())
        size = img->size;
    else if (auto* txt = o.GetComponent<Text>())
        size = txt->size;
    else
        return std::nullopt;
    Canvas* canvas = Canvas::Of(o);
    if (!canvas) {
        // A label on a world object: its box in world units.
        Camera* cam = world.mainCamera();
        // Outside a canvas only a text without an image gets a box.
        if (!cam || !o.GetComponent<Text>() || o.GetComponent<Image>()) return std::nullopt;
        Vec3 p = o.position(), s = o.lossyScale();
        // Position is taken as the centre of the label. fabs keeps the half sizes positive on a
        // mirrored object: width 4 at scale -0.5 gives hw = 1.
        float hw = size.x * std::fabs(s.x) / 2, hh = size.y * std::fabs(s.y) / 2;
        return box(cam->WorldToScreenPoint({p.x - hw, p.y - hh, p.z}),
                   cam->WorldToScreenPoint({p.x + hw, p.y + hh, p.z}));
    }
    Rect r = Canvas::ElementRect(o, size);
    return box(canvas->CanvasToScreen({r.x, r.y}), canvas->CanvasToScreen({r.x + r.w, r.y + r.h}));
}

nlohmann::ordered_json ScreenRect(World& world, const Object& o) {
    std::optional<ScreenBox> b = ScreenBoxOf(world, o);
    if (!b) return nullptr;
    return {b->x0, b->y0, b->x1, b->y1};
}

namespace {

// Four decimals: enough to check from outside, and short lines.
double Rounded(double v) {
    // 0.123456 becomes 0.1235. A tiny negative such as -0.00001 rounds to -0.0, which compares
    // equal to 0 and so leaves as plain 0.0.
    double r = std::round(v * 1e4) / 1e4;
    return r == 0 ? 0.0 : r; // never "-0.0"
}

nlohmann::ordered_json Alpha(const Object& o) {
    if (auto* s = o.GetComponent<SpriteRenderer>()) return Rounded(s->color.a);
    if (auto* i = o.GetComponent<Image>()) return Rounded(i->color.a);
    if (auto* t = o.GetComponent<Text>()) return Rounded(t->color.a);
    return nullptr;
}

nlohmann::ordered_json SortingOrder(const Object& o) {
    if (auto* s = o.GetComponent<SpriteRenderer>()) return s->sortingOrder;
    if (auto* p = o.GetComponent<ParticleSystem>()) return p->sortingOrder;
    if (auto* c = o.GetComponent<Canvas>()) return c->sortingOrder;
    // A text under a canvas reports null, since its own order is only given for labels standing in
    // the world.
    if (auto* t = o.GetComponent<Text>(); t && !Canvas::Of(o)) return t->sortingOrder;
    return nullptr;
}

nlohmann::ordered_json RectJson(const Rect& r) {
    // Goes from position and size to two corners: x 10, y 20, w 100, h 50 gives [10, 20, 110, 70].
    return {Rounded(r.x), Rounded(r.y), Rounded(r.x + r.w), Rounded(r.y + r.h)};
}

// What the local ad network has on screen, drawn over the game.
nlohmann::ordered_json AdsOnScreen(World& world) {
    const AdOverlayView v = AdOverlayOf(world);
    nlohmann::ordered_json ads;
    ads["banner"] = v.bannerShown ? RectJson(v.bannerRect) : nullptr;
    ads["fullScreen"] = v.fullScreen ? nlohmann::ordered_json(std::string(v.format)) : nullptr;
    ads["close"] = v.fullScreen && v.closable ? RectJson(v.closeRect) : nullptr;
    ads["clickGated"] = v.clickGated;
    return ads;
}

} // namespace

nlohmann::ordered_json StateOf(World& world) {
    nlohmann::ordered_json state;
    state["timeScale"] = Rounded(world.time().timeScale());
    state["listenerVolume"] = Rounded(world.audio().listenerVolume());
    if (LocalAdsOf(world)) state["ads"] = AdsOnScreen(world);
    // A plain json sorts its keys, so the extra fields come out in alphabetical order after the
    // engine's, whichever component wrote them. The writers share this one object, so a later one
    // can replace an earlier one's value.
    nlohmann::json written = nlohmann::json::object();
    if (world.trace().stateWriter) world.trace().stateWriter(written);
    for (Object* o : world.AllObjects())
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled()) c->WriteState(written);
    // The engine's own fields cannot be overwritten.
    for (auto it = written.begin(); it != written.end(); ++it)
        if (!state.contains(it.key())) state[it.key()] = it.value();
    return state;
}

void TraceSnapshot(World& world) {
    Trace& trace = world.trace();
    if (!trace.enabled()) return;
    trace.Emit("state", StateOf(world));
    for (Object* o : world.AllObjects()) {
        const Vec3 scale = o->lossyScale();
        auto* collider = o->GetComponent<Collider2D>();
        auto* button = o->GetComponent<Button>();
        // These keys are present on every object line, null where they do not apply, so a reader
        // need not test for them; inactive objects are not filtered out here.
        nlohmann::ordered_json line = {
            {"path", o->Path()},
            {"name", o->name()},
            {"active", o->activeInHierarchy()},
            {"rect", ScreenRect(world, *o)},
            {"collider", collider ? nlohmann::ordered_json(collider->enabled()) : nullptr},
            {"alpha", Alpha(*o)},
            {"scale", {Rounded(scale.x), Rounded(scale.y)}},
            {"rotation", Rounded(o->rotation().z)},
            {"sortingOrder", SortingOrder(*o)},
            {"interactable", button ? nlohmann::ordered_json(button->interactable) : nullptr}};
        // What a label reads, in the language in use; no key without one.
        if (auto* t = o->GetComponent<Text>()) line["text"] = std::string(world.texts().Shown(*t));
        trace.Emit("object", std::move(line));
    }
}

} // namespace zb
