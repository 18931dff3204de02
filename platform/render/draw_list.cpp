/*
 * Turns the world's current state into a flat list of draw items, back to front: sorted world
 * items, then canvases, the ad overlay and the focus frame. One walk goes down the object tree for
 * the world and another for each canvas, both handing down the combined pose and alpha of the
 * ancestors. World items are collected apart with sort keys and copied over in order, while
 * interface items are appended as they are met. Positions and sizes come out in window pixels,
 * with a second size in units of a 768-high picture. The list's buffers are reused from call to
 * call, so a build replaces what the previous one left.
 */
#include "platform/render/draw_list.h"

#include "platform/core/stable_sort.h"

#include "platform/render/button.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/render/animator.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text.h"
#include "platform/sdk/local_ads.h"
#include "platform/text/texts.h"
#include "platform/time/time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace zb {

namespace {

// Height of the reference picture that refSize and font sizes are measured against, whatever the
// window's size.
constexpr float kReferenceHeight = 768;
// World and canvas items at or below this alpha are left out; the ad and focus items are not
// tested against it.
constexpr float kHiddenAlpha = 0.002f;

// A move, turn and uniform scale: how the poses of an object and its
// ancestors displace what is drawn.
struct Similarity {
    // The scale must stay uniform: then scaling and turning can be swapped, and two of these
    // combine into another of the same form.
    float scale = 1, rotation = 0; // rotation in degrees, counter-clockwise
    Vec2 move{};

    Vec2 Apply(Vec2 p) const {
        Vec2 r = RotateDeg({p.x * scale, p.y * scale}, rotation);
        return {r.x + move.x, r.y + move.y};
    }
    // This transform applied after `inner`.
    Similarity After(const Similarity& inner) const {
        // The inner move goes through the whole outer transform, while scales multiply and angles
        // add. With an outer scale of 2 and move (1, 0), an inner move of (3, 0) becomes (7, 0).
        Similarity s;
        s.scale = scale * inner.scale;
        s.rotation = rotation + inner.rotation;
        s.move = Apply(inner.move);
        return s;
    }
};

// A pose acts about the object's own position; `unit` converts its offset
// (authored in world units) into the space being drawn.
Similarity PoseAbout(const Pose& pose, Vec2 centre, float unit) {
    // The move is chosen so that the centre lands on itself plus the offset. For centre (10, 0),
    // scale 2 and no offset or turn, the move is (-10, 0): the centre stays at 10 and a point at
    // 11 goes to 12.
    Similarity s;
    s.scale = pose.scale;
    s.rotation = pose.rotation;
    Vec2 turned = RotateDeg({centre.x * pose.scale, centre.y * pose.scale}, pose.rotation);
    s.move = {centre.x + pose.offset.x * unit - turned.x,
              centre.y + pose.offset.y * unit - turned.y};
    return s;
}

// Exact comparison with the default pose lets objects at rest skip the extra transform. The z
// offset is not looked at, since drawing uses x and y.
bool HasPose(const Pose& p) {
    return p.offset.x != 0 || p.offset.y != 0 || p.rotation != 0 || p.scale != 1 || p.alpha != 1;
}

// The Animator and ClipPlayer poses of one object, combined.
Pose PoseOf(const Object& o) {
    // Starts from the default pose, which changes nothing, so an object without animation yields
    // exactly that. Offsets and turns add, scales and alphas multiply: two poses of scale 1.5 and
    // 2 give 3.
    Pose total;
    for (const auto& owned : o.components()) {
        const Component& comp = *owned;
        Pose p;
        if (IsA<Animator>(comp))
            p = static_cast<const Animator&>(comp).Current();
        else if (IsA<ClipPlayer>(comp) && comp.isActiveAndEnabled())
            p = static_cast<const ClipPlayer&>(comp).Current();
        else
            continue;
        total.offset += p.offset;
        total.rotation += p.rotation;
        total.scale *= p.scale;
        total.alpha *= p.alpha;
    }
    return total;
}

float Abs(float v) {
    return v < 0 ? -v : v;
}

class Builder {
public:
    Builder(World& world, DrawList& out) : world_(world), out_(out) {}

    // The order of the calls is the order of painting, so moving one changes what covers what.
    void Build() {
        out_.items.clear();
        // This frame's texts start empty; last frame's keep their memory.
        for (std::string& text : out_.strings)
            out_.spareStrings.push_back(std::move(text));
        // The strings were moved to the spares above, so this drops just their emptied shells;
        // OverlayText takes the spares back.
        out_.strings.clear();
        out_.worldItems.clear();
        out_.keys.clear();
        // There may be no main camera. The world is then skipped, but canvases, the ad and the
        // focus are still drawn, over a black background.
        camera_ = world_.mainCamera();
        const Screen& screen = world_.screen();
        out_.viewport = camera_ ? camera_->Viewport() : screen.Viewport(0);
        out_.background = camera_ ? camera_->background : Color{0, 0, 0, 1};
        // Window pixels per reference unit: a viewport 1536 high gives 2. An empty viewport falls
        // back to 1, because Overlay divides by this.
        out_.windowScale = out_.viewport.h > 0 ? out_.viewport.h / kReferenceHeight : 1;
        float ortho = camera_ && camera_->orthographicSize > 0 ? camera_->orthographicSize : 5;
        // Reference units per world unit. With an orthographic size of 5 the view is 10 units
        // high, so 768 / 10 = 76.8.
        worldRefPerUnit_ = kReferenceHeight / (2 * ortho);
        if (camera_) {
            ppu_ = camera_->PixelsPerUnit();
            for (Object* root : world_.roots())
                WalkWorld(*root, {}, 1, false);
            SortWorldItems();
        }
        DrawCanvases();
        DrawAdOverlay();
        DrawFocus();
    }

private:
    // ------------------------------------------------------------- world

    // Labels under a canvas are drawn with the interface, not here.
    void WalkWorld(Object& o, const Similarity& parent, float parentAlpha, bool underCanvas) {
        // Returning here drops the whole subtree, not just this object.
        if (!o.activeSelf() || o.destroyPending()) return;
        // Passed by value, so the mark reaches this object and its descendants but not its
        // siblings.
        underCanvas = underCanvas || o.GetComponent<Canvas>();
        Vec3 p = o.position();
        Similarity t = parent;
        float alpha = parentAlpha;
        Pose pose = PoseOf(o);
        if (HasPose(pose)) {
            // Poses are not part of the transform, so positions read from objects lack them. The
            // object's own pose acts first, about its unposed position, and the ancestors'
            // displacement then carries the result; the other order would turn it about the wrong
            // point.
            t = parent.After(PoseAbout(pose, {p.x, p.y}, 1));
            alpha *= pose.alpha;
        }
        for (const auto& owned : o.components()) {
            const Component& c = *owned;
            if (IsA<SpriteRenderer>(c))
                AddSprite(o, static_cast<const SpriteRenderer&>(c), p, t, alpha);
            else if (IsA<ParticleSystem>(c))
                AddParticles(static_cast<const ParticleSystem&>(c));
            else if (!underCanvas && IsA<Text>(c))
                AddWorldText(o, static_cast<const Text&>(c), p, t, alpha);
        }
        for (Object* child : o.children())
            WalkWorld(*child, t, alpha, underCanvas);
    }

    void Push(int order, const DrawItem& item) {
        // The sequence is both the item's index in worldItems and the tie-breaker in sorting, so
        // the key must be added before the item.
        out_.keys.push_back({order, static_cast<uint32_t>(out_.worldItems.size())});
        out_.worldItems.push_back(item);
    }

    void AddSprite(const Object& o, const SpriteRenderer& sr, Vec3 p, const Similarity& t,
                   float alpha) {
        if (!sr.isActiveAndEnabled() || sr.sprite.empty()) return;
        DrawItem item;
        item.color = sr.color;
        item.color.a *= alpha;
        if (item.color.a <= kHiddenAlpha) return;
        Vec2 at = t.Apply({p.x, p.y});
        Vec3 scale = o.lossyScale();
        item.name = sr.sprite;
        item.center = camera_->WorldToScreenPoint({at.x, at.y, 0});
        // Size in window pixels takes in the object's scale and the pose's. Signs are removed here
        // and come back as the flip flags below.
        item.size = {sr.size.x * Abs(scale.x) * t.scale * ppu_,
                     sr.size.y * Abs(scale.y) * t.scale * ppu_};
        // Leaves out the object's scale and the pose's, so it stays the same while a sprite
        // pulses: 2 units wide at 76.8 gives 153.6 throughout.
        item.refSize = {sr.size.x * worldRefPerUnit_, sr.size.y * worldRefPerUnit_};
        // World angles run counter-clockwise with y up, while the screen's y points down, hence
        // the minus.
        item.angle = -(o.rotation().z + t.rotation);
        // A flipped sprite on an object with negative x scale is mirrored twice, so the two cancel
        // out.
        item.flipX = sr.flipX != (scale.x < 0);
        item.flipY = scale.y < 0;
        Push(sr.sortingOrder, item);
    }

    void AddWorldText(const Object& o, const Text& txt, Vec3 p, const Similarity& t, float alpha) {
        if (!txt.isActiveAndEnabled() || txt.text.empty()) return;
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.name = world_.texts().Shown(txt);
        item.color = txt.color;
        item.color.a *= alpha;
        Vec2 at = t.Apply({p.x, p.y});
        Vec3 scale = o.lossyScale();
        item.center = camera_->WorldToScreenPoint({at.x, at.y, 0});
        item.size = {txt.size.x * Abs(scale.x) * t.scale * ppu_,
                     txt.size.y * Abs(scale.y) * t.scale * ppu_};
        item.refSize = {txt.size.x * worldRefPerUnit_, txt.size.y * worldRefPerUnit_};
        item.angle = -(o.rotation().z + t.rotation);
        // Font sizes are in reference units; ppu_ / worldRefPerUnit_ is window pixels per such
        // unit. At 153.6 and 76.8 that is 2, so size 30 becomes 60 pixels before the object's and
        // pose's scale.
        item.fontPixels = FontSize(txt.style) * Abs(scale.y) * t.scale * ppu_ / worldRefPerUnit_;
        // Text smaller than one pixel is dropped along with text that has faded out.
        if (item.color.a > kHiddenAlpha && item.fontPixels >= 1) Push(txt.sortingOrder, item);
    }

    // Particles fade out over the second half of their life and start a
    // little smaller, so bursts pop rather than blink.
    void AddParticles(const ParticleSystem& ps) {
        if (!ps.isActiveAndEnabled() || ps.sprite.empty()) return;
        for (const ParticleSystem::Particle& part : ps.particles()) {
            // A life of zero must be skipped before the division below.
            if (!part.alive || part.life <= 0) continue;
            float age = std::clamp(part.age / part.life, 0.0f, 1.0f);
            // Grows from 0.6 at birth to 1 at a fifth of the life, without a jump there: at 0.1 it
            // is 0.8. The fade is likewise continuous, still 1 at half the life and 0.5 at three
            // quarters.
            float grow = age < 0.2f ? 0.6f + 2 * age : 1.0f;
            float fade = age < 0.5f ? 1.0f : 1 - (age - 0.5f) * 2;
            DrawItem item;
            item.name = ps.sprite;
            item.color = ps.color;
            item.color.a *= fade;
            if (item.color.a <= kHiddenAlpha) continue;
            // Particles carry their own world positions, so the emitter's pose and alpha are not
            // applied to them.
            item.center = camera_->WorldToScreenPoint(part.position);
            float px = ps.size * grow * ppu_;
            item.size = {px, px};
            item.refSize = {ps.size * worldRefPerUnit_, ps.size * worldRefPerUnit_};
            Push(ps.sortingOrder, item);
        }
    }

    void SortWorldItems() {
        auto& keys = out_.keys;
        // Sequences are unique, so no two keys compare equal and an unstable sort still gives one
        // fixed result. Orders 1, 0, 1 come out as sequences 1, 0, 2: ties keep the order of the
        // walk.
        std::sort(keys.begin(), keys.end(), [](const DrawList::Keyed& a, const DrawList::Keyed& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
        for (const DrawList::Keyed& k : keys)
            out_.items.push_back(out_.worldItems[k.sequence]);
    }

    // ---------------------------------------------------------- canvases

    void DrawCanvases() {
        auto& canvases = out_.canvases;
        // Sorting works on a copy, leaving the world's own list as it is.
        canvases.assign(world_.canvases().begin(), world_.canvases().end());
        StableSortSmall(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
            return a->sortingOrder < b->sortingOrder;
        });
        float ortho = camera_ && camera_->orthographicSize > 0 ? camera_->orthographicSize : 5;
        for (const Canvas* c : canvases) {
            // The reference height is a divisor below, so a canvas without a positive one is
            // skipped.
            if (!c->isActiveAndEnabled() || c->referenceResolution.y <= 0) continue;
            canvas_ = c;
            canvasScale_ = c->Scale();
            canvasRefPerUnit_ = kReferenceHeight / c->referenceResolution.y;
            // Canvas units per world unit, for pose offsets. With a reference height of 768 and
            // orthographic size 5 it is 76.8, so an offset of 0.1 moves an element 7.68 canvas
            // units.
            poseUnit_ = c->referenceResolution.y / (2 * ortho);
            // Starts at the canvas object itself, with no displacement: poses of objects above the
            // canvas do not reach it.
            WalkCanvas(c->object(), {}, 1);
        }
    }

    void WalkCanvas(const Object& o, const Similarity& parent, float parentAlpha) {
        if (!o.activeSelf() || o.destroyPending()) return;
        // A nested canvas is drawn in its own turn.
        if (&o != &canvas_->object() && o.GetComponent<Canvas>()) return;
        // A unit size is enough, because the rectangle is centred on the element whatever its size
        // and only the centre is used.
        Rect unit = Canvas::ElementRect(o, {1, 1});
        Vec2 centre{unit.x + unit.w / 2, unit.y + unit.h / 2};
        Similarity t = parent;
        float alpha = parentAlpha;
        Pose pose = PoseOf(o);
        if (HasPose(pose)) {
            t = parent.After(PoseAbout(pose, centre, poseUnit_));
            alpha *= pose.alpha;
        }
        // An object's own components go in before its children, so children are painted over their
        // parent.
        for (const auto& owned : o.components()) {
            const Component& c = *owned;
            if (IsA<Image>(c))
                AddImage(o, static_cast<const Image&>(c), centre, t, alpha);
            else if (IsA<Text>(c))
                AddText(o, static_cast<const Text&>(c), centre, t, alpha);
        }
        for (const Object* child : o.children())
            WalkCanvas(*child, t, alpha);
    }

    DrawItem CanvasItem(const Object& o, Vec2 size, Vec2 centre, const Similarity& t) {
        DrawItem item;
        Vec3 scale = o.lossyScale();
        Vec2 at = t.Apply(centre);
        item.center = canvas_->CanvasToScreen(at);
        item.size = {size.x * Abs(scale.x) * t.scale * canvasScale_,
                     size.y * Abs(scale.y) * t.scale * canvasScale_};
        // With a reference height of 1536 the factor is 0.5, so an element 100 canvas units high
        // measures 50 reference units.
        item.refSize = {size.x * canvasRefPerUnit_, size.y * canvasRefPerUnit_};
        item.angle = -(o.rotation().z + t.rotation);
        item.flipX = scale.x < 0;
        item.flipY = scale.y < 0;
        return item;
    }

    void AddImage(const Object& o, const Image& img, Vec2 centre, const Similarity& t,
                  float alpha) {
        if (!img.isActiveAndEnabled()) return;
        float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
        // An image with nothing filled adds no item, though its children are still walked.
        if (fill <= 0) return;
        DrawItem item = CanvasItem(o, img.size, centre, t);
        item.kind = img.sprite.empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite;
        item.name = img.sprite;
        item.color = img.color;
        item.color.a *= alpha;
        // A button that is not interactable is drawn greyed and see-through,
        // as interface buttons usually are, so a child sees it does nothing.
        if (const auto* b = o.GetComponent<Button>();
            b && b->isActiveAndEnabled() && !b->interactable) {
            // Full white becomes 0.6 grey at half alpha. The change is to this image's item alone;
            // a label on a child object keeps its own colour.
            item.color.r *= 0.6f;
            item.color.g *= 0.6f;
            item.color.b *= 0.6f;
            item.color.a *= 0.5f;
        }
        item.fill = fill;
        // Appended directly, without a sort key: within a canvas the tree order is the painting
        // order.
        if (item.color.a > kHiddenAlpha) out_.items.push_back(item);
    }

    void AddText(const Object& o, const Text& txt, Vec2 centre, const Similarity& t, float alpha) {
        if (!txt.isActiveAndEnabled() || txt.text.empty()) return;
        DrawItem item = CanvasItem(o, txt.size, centre, t);
        item.kind = DrawItem::Kind::Text;
        item.name = world_.texts().Shown(txt);
        item.color = txt.color;
        item.color.a *= alpha;
        // Dividing turns reference units into canvas units, and canvasScale_ turns those into
        // pixels. Size 30 with a factor of 0.5 is 60 canvas units, or 30 pixels at a canvas scale
        // of 0.5.
        item.fontPixels = FontSize(txt.style) / canvasRefPerUnit_ * Abs(o.lossyScale().y) *
                          t.scale * canvasScale_;
        if (item.color.a > kHiddenAlpha && item.fontPixels >= 1) out_.items.push_back(item);
    }

    // ------------------------------------------------------------- focus

    // The focus of key and switch play: a thick dark frame with a bright one
    // inside it, so that it stands out on light and dark pictures alike,
    // breathing a little so the eye finds it. Above everything, the ad too.
    void DrawFocus() {
        const Screen& screen = world_.screen();
        if (!screen.focusShown) return;
        const float s = out_.windowScale > 0 ? out_.windowScale : 1;
        const double t = world_.time().unscaledTime();
        // Swings between 0 and 1. The phase is worked out in double and narrowed afterwards, so
        // the motion stays smooth as the time grows large.
        const float breathe = static_cast<float>(0.5 + 0.5 * std::sin(t * 2 * 3.14159265 * 1.2));
        const Rect r = screen.focus;
        // The padding runs from 12 to 20 reference units while the dark frame is 18 thick, so it
        // overlaps the focused rectangle by 6 at its tightest and clears it by 2 at its widest.
        const float pad = (12 + 8 * breathe) * s;
        const Rect outer{r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
        Frame(outer, 18 * s, {0.05f, 0.05f, 0.1f, 1});
        const float in = 4 * s;
        // Must come after the dark frame to lie on it. Inset by 4 and 10 thick, it covers 4 to 14
        // of the 18, leaving a dark edge of 4 on both sides.
        Frame({outer.x + in, outer.y + in, outer.w - 2 * in, outer.h - 2 * in}, 10 * s,
              {1, 0.85f, 0.1f, 1});
    }

    void Frame(const Rect& r, float thick, Color color) {
        // Top and bottom take the full width and the sides fit between them, so corners are not
        // painted twice. For 100 x 60 and thickness 10 the sides are 40 high.
        const Rect bars[] = {{r.x, r.y, r.w, thick},
                             {r.x, r.y + r.h - thick, r.w, thick},
                             {r.x, r.y + thick, thick, r.h - 2 * thick},
                             {r.x + r.w - thick, r.y + thick, thick, r.h - 2 * thick}};
        for (const Rect& b : bars)
            out_.items.push_back(
                Overlay(DrawItem::Kind::Rect, {b.x + b.w / 2, b.y + b.h / 2}, {b.w, b.h}, color));
    }

    // ---------------------------------------------------------- ad overlay

    DrawItem Overlay(DrawItem::Kind kind, Vec2 centre, Vec2 size, Color color) {
        // Takes window pixels directly, with no camera or canvas involved, so it also works when
        // there is no camera. Clipping is turned off here, which the world and canvas items do not
        // do.
        DrawItem item;
        item.kind = kind;
        item.center = centre;
        item.size = size;
        float s = out_.windowScale > 0 ? out_.windowScale : 1;
        item.refSize = {size.x / s, size.y / s};
        item.color = color;
        item.clip = false;
        return item;
    }

    // The text is copied into the list's own strings.
    void OverlayText(std::string_view text, Vec2 centre, Vec2 box, float pixels, Color color) {
        DrawItem item = Overlay(DrawItem::Kind::Text, centre, box, color);
        if (out_.spareStrings.empty()) {
            out_.strings.emplace_back(text);
        } else {
            // Moving a spare in brings its buffer along, so assigning the new text can reuse that
            // memory.
            out_.strings.push_back(std::move(out_.spareStrings.back()));
            out_.spareStrings.pop_back();
            out_.strings.back().assign(text);
        }
        // Named from the stored copy rather than the argument, because the countdown passes the
        // scratch string, which a later build overwrites.
        item.name = out_.strings.back();
        item.fontPixels = pixels;
        out_.items.push_back(item);
    }

    // The name is not copied as OverlayText does; the callers here pass string literals, which
    // outlive the list.
    void OverlaySprite(std::string_view sprite, Vec2 centre, Vec2 size) {
        DrawItem item = Overlay(DrawItem::Kind::Sprite, centre, size, {1, 1, 1, 1});
        item.name = sprite;
        out_.items.push_back(item);
    }

    void DrawAdOverlay() {
        const AdOverlayView v = AdOverlayOf(world_);
        const Color ink{0.35f, 0.23f, 0.18f, 1}, white{1, 1, 1, 1};
        if (v.bannerShown) {
            const Rect& r = v.bannerRect;
            Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
            out_.items.push_back(
                Overlay(DrawItem::Kind::Rect, c, {r.w, r.h}, {1, 0.96f, 0.84f, 1}));
            Vec2 badge{r.x + r.h / 2, c.y};
            out_.items.push_back(
                Overlay(DrawItem::Kind::Rect, badge, {r.h, r.h}, {0.38f, 0.72f, 0.95f, 1}));
            OverlaySprite("test_ad_icon.svg", badge, {r.h * 0.75f, r.h * 0.75f});
            // The box gives up the badge's width at both ends to keep the label centred: a 400 x
            // 50 banner has its badge at 0 to 50 and its label at 50 to 350.
            OverlayText(world_.texts().Translate(N_("Test ad")), c, {r.w - 2 * r.h, r.h},
                        r.h * 0.42f, ink);
        }
        // The banner is already in the list by now, so a full-screen ad is painted over it.
        if (!v.fullScreen) return;
        const Rect& s = v.screenRect;
        float side = std::min(s.w, s.h);
        Vec2 c{s.x + s.w / 2, s.y + s.h / 2};
        out_.items.push_back(
            Overlay(DrawItem::Kind::Rect, c, {s.w, s.h}, {0.13f, 0.16f, 0.26f, 1}));
        bool rewarded = v.format == "rewarded";
        // The words go on the card's plain headline band (test_ad.svg keeps
        // it free: 252 x 46 of its 300 x 300, centred 27 below the middle),
        // in the advertiser's grey rather than the game's brown.
        float card = side * 0.45f;
        OverlaySprite("test_ad.svg", c, {card, card});
        // The band's figures as parts of the card: 27 / 300 = 0.09 down, 252 / 300 = 0.84 wide and
        // 46 / 300 = 0.153 high.
        OverlayText(world_.texts().Translate(N_("Test ad")), {c.x, c.y + card * 0.09f},
                    {card * 0.84f, card * 0.153f}, card * 0.12f, {0.24f, 0.27f, 0.31f, 1});
        // The count goes in where the translation has "%d"; a translation is
        // never used as a format (a broken catalogue cannot reach printf).
        char count[16] = "";
        // Rounded up, so 4.2 seconds shows 5 and the count reaches 0 only when no time is left.
        int seconds = static_cast<int>(std::ceil(v.secondsLeft));
        std::snprintf(count, sizeof count, "%d", seconds);
        std::string_view line;
        if (rewarded && v.rewardEarned)
            line = world_.texts().Translate(N_("Reward earned"));
        else if (rewarded)
            line = world_.texts().Translate(N_("Reward in %d"));
        else if (!v.closable)
            line = "%d";
        // The line stays empty for an ad that is not rewarded and can be closed, and no words are
        // drawn then. An unearned reward keeps its countdown even if the ad is closable.
        if (!line.empty()) {
            std::string& words = out_.scratch;
            words.assign(line);
            // Just the first "%d" is replaced, and a translation without one is shown unchanged.
            // "Reward in %d" at 4.2 seconds reads "Reward in 5".
            if (size_t at = words.find("%d"); at != std::string::npos) words.replace(at, 2, count);
            OverlayText(words, {c.x, s.y + s.h * 0.84f}, {s.w * 0.8f, s.h * 0.12f}, side * 0.07f,
                        white);
        }
        // Added last, so the close picture lies over the ad's backdrop, card and words.
        if (v.closable) {
            const Rect& x = v.closeRect;
            OverlaySprite("btn_close.svg", {x.x + x.w / 2, x.y + x.h / 2}, {x.w, x.h});
        }
    }

    World& world_;
    DrawList& out_;
    Camera* camera_ = nullptr;
    float ppu_ = 1, worldRefPerUnit_ = 76.8f;
    // The canvas being walked and its factors; DrawCanvases must set them before WalkCanvas, as
    // CanvasItem reads them without a check.
    const Canvas* canvas_ = nullptr;
    float canvasScale_ = 1, canvasRefPerUnit_ = 1, poseUnit_ = 76.8f;
};

} // namespace

void BuildDrawList(World& world, DrawList& out) {
    // The builder lives for this one call, so nothing but the contents of `out` carries over to
    // the next frame.
    Builder(world, out).Build();
}

} // namespace zb
