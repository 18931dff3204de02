#include "app/focus_play.h"

#include "gameplay/drag_teeth.h"
#include "gameplay/idle_hint.h"
#include "gameplay/panda_manager.h"
#include "platform/core/modal.h"
#include "platform/core/object.h"
#include "platform/input/pointer_router.h"
#include "platform/physics2d/collider.h"
#include "platform/render/button.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/snapshot.h"
#include "platform/sdk/local_ads.h"
#include "platform/services/settings.h"
#include "platform/time/time.h"
#include "services/my_button.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

using zb::Object;
using zb::Vec2;
using Kind = FocusItem::Kind;

zb::Rect BoxOf(zb::World& w, const zb::Collider2D& c) {
    const zb::Bounds b = c.bounds();
    const Vec2 p = look::ScreenOf(w, b.min), q = look::ScreenOf(w, b.max);
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::fabs(q.x - p.x), std::fabs(q.y - p.y)};
}

Vec2 CentreOf(const zb::Rect& r) {
    return {r.x + r.w / 2, r.y + r.h / 2};
}

bool IsUnder(const Object* o, const Object* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

// `o` as something to tap now: a live collider, or an interface button that
// takes presses and is not covered (a panel over it takes them instead).
std::optional<FocusItem> Tappable(zb::World& w, Object* o) {
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    FocusItem item;
    item.object = o;
    if (zb::Collider2D* c = look::LiveCollider(o)) {
        item.box = BoxOf(w, *c);
    } else {
        auto* button = o->GetComponent<zb::Button>();
        if (!button || !button->isActiveAndEnabled() || !button->interactable) return std::nullopt;
        const std::optional<zb::ScreenBox> r = zb::ScreenBoxOf(w, *o);
        if (!r) return std::nullopt;
        item.box = {r->x0, r->y0, r->x1 - r->x0, r->y1 - r->y0};
    }
    item.at = CentreOf(item.box);
    if (!look::InView(w, item.at)) return std::nullopt;
    if (!IsUnder(w.pointer().HitTest(item.at), o)) return std::nullopt;
    return item;
}

// Where an interface element is drawn: its canvas's order, then its place in
// the hierarchy. Things of the world lie under every canvas.
struct DrawKey {
    int canvas = 0;
    long index = -1; // -1: the world
    bool operator<(const DrawKey& o) const {
        if (index < 0 || o.index < 0) return index < o.index;
        return canvas != o.canvas ? canvas < o.canvas : index < o.index;
    }
};

DrawKey KeyOf(const std::vector<Object*>& order, const Object& o) {
    const zb::Canvas* canvas = zb::Canvas::Of(o);
    if (!canvas) return {};
    const auto it = std::find(order.begin(), order.end(), &o);
    return {canvas->sortingOrder, it == order.end() ? -1 : static_cast<long>(it - order.begin())};
}

// Every object, depth first in hierarchy order (the draw order), into a
// kept list.
void HierarchyOrder(const zb::World& w, std::vector<Object*>& out) {
    out.clear();
    auto walk = [&out](auto& self, Object* o) -> void {
        if (!o || o->destroyPending()) return;
        out.push_back(o);
        for (int i = 0; i < o->childCount(); ++i)
            self(self, o->GetChild(i));
    };
    for (Object* root : w.roots())
        walk(walk, root);
}

// Scripted steps and open panels hold the input: the scene's tools and
// pieces wait, only the buttons on top take presses.
bool PlayLocked(zb::World& w) {
    return w.modal().locked() || w.time().timeScale() == 0;
}

} // namespace

FocusSettings FocusSettingsFor(const Options& options, zb::World& w) {
    FocusSettings s;
    s.switchScan = options.switchScan || w.settings().GetBool("switchScan", false);
    const double period = w.settings().GetNumber("switchScanPeriod", s.period);
    // A scan too quick to follow or too slow to wait for is no scan.
    s.period = std::isfinite(period) ? std::clamp(period, 0.5, 10.0) : s.period;
    return s;
}

void FocusPlay::Observe(const zb::InputEvent& e) {
    using T = zb::InputEvent::Type;
    if (e.type == T::KeyDown)
        pending_.push_back(e);
    else if (e.type != T::KeyUp)
        touched_ = true;
}

bool FocusPlay::Listed(const Object* o) const {
    for (const FocusItem& i : items_)
        if (i.object == o) return true;
    return false;
}

void FocusPlay::Add(FocusItem item) {
    if (item.object && item.kind == Kind::Tap && Listed(item.object)) return;
    items_.push_back(item);
}

void FocusPlay::CollectRow(zb::World& w, PandaManager& pm) {
    const PandaTool* row = nullptr;
    for (const PandaTool& r : pm.tools)
        if (!r.Done(pm)) {
            row = &r;
            break;
        }
    if (!row) return;
    auto addTap = [&](Object* o) {
        if (auto item = Tappable(w, o)) {
            item->next = true;
            Add(*item);
        }
    };
    for (const PandaObjectRef& tap : row->taps)
        addTap(tap(pm));
    for (Object* o : row->tapList(pm))
        addTap(o);

    // The tool, while the finger can take it and it has somewhere to go (the
    // idle hint's rule).
    Object* tool = row->tool ? row->tool(pm) : nullptr;
    zb::Collider2D* toolCollider = look::LiveCollider(tool);
    if (toolCollider &&
        ((pm.InReach(*row) && tool->position().z == 0) || pm.dragObject() == tool)) {
        bool target = look::LiveCollider(row->target ? row->target(pm) : nullptr) != nullptr;
        for (Object* o : row->targets(pm))
            target = target || look::LiveCollider(o);
        FocusItem item{Kind::Tool, tool, {}, BoxOf(w, *toolCollider), true};
        item.at = look::ScreenOf(w, look::Centre(*toolCollider));
        if (target && look::InView(w, item.at)) Add(item);
    }

    for (Object* piece : row->pieces(pm)) {
        auto* drag = piece ? piece->GetComponent<Drag_Teeth>() : nullptr;
        zb::Collider2D* c = look::LiveCollider(piece);
        if (!drag || !drag->isActiveAndEnabled() || !drag->myMainObj || !c) continue;
        FocusItem item{Kind::Piece, piece, {}, BoxOf(w, *c), true};
        item.at = look::ScreenOf(w, look::Centre(*c));
        if (look::InView(w, item.at)) Add(item);
    }
}

void FocusPlay::CollectHeld(zb::World& w, PandaManager* pm) {
    if (held_ == Held::Tool && pm && heldRow_) {
        bool first = true;
        auto addTarget = [&](Object* o) {
            zb::Collider2D* c = look::LiveCollider(o);
            if (!c) return;
            FocusItem item{Kind::Target, o, {}, BoxOf(w, *c), first};
            item.at = CentreOf(item.box);
            Add(item);
            first = false;
        };
        if (heldRow_->target) addTarget(heldRow_->target(*pm));
        if (items_.empty())
            for (Object* o : heldRow_->targets(*pm))
                addTarget(o);
    } else if (held_ == Held::Piece) {
        Object* held = w.Resolve(heldId_);
        auto* drag = held ? held->GetComponent<Drag_Teeth>() : nullptr;
        if (drag && drag->myMainObj) {
            const Vec2 at = look::ScreenOf(w, drag->myMainObj->position());
            zb::Rect box{at.x - 40, at.y - 40, 80, 80};
            if (zb::Collider2D* c = look::LiveCollider(drag->myMainObj)) box = BoxOf(w, *c);
            Add({Kind::Slot, drag->myMainObj, at, box, true});
        }
    }
    // Letting go without a place: the thing goes where its phase sends it.
    const Vec2 p = hand_.pointer();
    Add({Kind::PutBack, w.Resolve(heldId_), p, {p.x - 50, p.y - 50, 100, 100}, false});
}

void FocusPlay::Collect(zb::World& w) {
    items_.clear();
    if (!w.mainCamera()) return;
    const zb::AdOverlayView ad = zb::AdOverlayOf(w);
    if (ad.fullScreen) {
        // A full-screen ad takes every press; only its close control counts.
        if (ad.closable) Add({Kind::Tap, nullptr, CentreOf(ad.closeRect), ad.closeRect, true});
        return;
    }
    auto* pm = w.FindComponent<PandaManager>();
    if (held_ != Held::Nothing) {
        CollectHeld(w, pm);
        return;
    }
    // The topmost panel: a picture over the whole view (a pop-up's dim) hides
    // what is drawn under it from the focus, even where a finger could still
    // press it.
    HierarchyOrder(w, order_);
    std::optional<DrawKey> cover;
    const zb::Rect view = w.mainCamera()->Viewport();
    w.FindComponents(images_);
    for (zb::Image* image : images_) {
        if (!image->isActiveAndEnabled() || image->color.a < 0.05f) continue;
        const std::optional<zb::ScreenBox> r = zb::ScreenBoxOf(w, image->object());
        if (!r || r->x1 - r->x0 < 0.9f * view.w || r->y1 - r->y0 < 0.9f * view.h) continue;
        const DrawKey k = KeyOf(order_, image->object());
        if (k.index >= 0 && (!cover || *cover < k)) cover = k;
    }
    const bool locked = PlayLocked(w) || cover.has_value();
    if (pm && !locked) CollectRow(w, *pm);
    if (!locked) {
        // Sprite buttons (the germs, the open mouth, Next), then other loose
        // pieces.
        w.FindComponents(spriteButtons_);
        for (MyButton* b : spriteButtons_)
            if (b->isActiveAndEnabled())
                if (auto item = Tappable(w, &b->object())) Add(*item);
        w.FindComponents(pieces_);
        for (Drag_Teeth* piece : pieces_) {
            zb::Collider2D* c = look::LiveCollider(&piece->object());
            if (!c || !piece->isActiveAndEnabled() || !piece->myMainObj || Listed(&piece->object()))
                continue;
            FocusItem item{Kind::Piece, &piece->object(), {}, BoxOf(w, *c), false};
            item.at = look::ScreenOf(w, look::Centre(*c));
            if (look::InView(w, item.at)) Add(item);
        }
    }
    // Any button that takes a press now: those of the topmost panel, as one
    // covers the rest.
    const size_t firstButton = items_.size();
    w.FindComponents(buttons_);
    for (zb::Button* b : buttons_)
        if (!cover || !(KeyOf(order_, b->object()) < *cover))
            if (auto item = Tappable(w, &b->object())) Add(*item);
    // Outside the treatment's table, what the idle hint shows comes first.
    if (!pm && !locked)
        if (auto* hint = w.FindComponent<IdleHint>())
            if (auto action = hint->NextAction(); action && action->tap)
                for (size_t i = firstButton; i < items_.size(); ++i)
                    if (items_[i].box.Contains(action->from.x, action->from.y)) {
                        items_[i].next = true;
                        std::rotate(items_.begin() + static_cast<long>(firstButton),
                                    items_.begin() + static_cast<long>(i),
                                    items_.begin() + static_cast<long>(i) + 1);
                        break;
                    }
}

void FocusPlay::Refocus() {
    index_ = 0;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].object == focusObject_ && items_[i].kind == focusKind_) {
            index_ = static_cast<int>(i);
            break;
        }
    if (!items_.empty()) {
        focusObject_ = items_[static_cast<size_t>(index_)].object;
        focusKind_ = items_[static_cast<size_t>(index_)].kind;
    }
}

void FocusPlay::Move(zb::World&, float dx, float dy) {
    if (items_.empty()) return;
    const Vec2 c = items_[static_cast<size_t>(index_)].at;
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (static_cast<int>(i) == index_) continue;
        const float ox = items_[i].at.x - c.x, oy = items_[i].at.y - c.y;
        const float along = ox * dx + oy * dy;
        if (along <= 0.5f) continue;
        // Nearest in the direction, things off to the side counting double.
        const float score = along + 2 * std::fabs(ox * dy - oy * dx);
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    const int n = static_cast<int>(items_.size());
    // Nothing that way: on round the list, so that every thing is reached.
    if (best < 0) best = (index_ + (dx + dy > 0 ? 1 : n - 1)) % n;
    index_ = best;
    focusObject_ = items_[static_cast<size_t>(index_)].object;
    focusKind_ = items_[static_cast<size_t>(index_)].kind;
}

void FocusPlay::Activate(zb::World& w, PandaManager* pm) {
    if (items_.empty()) return;
    const FocusItem item = items_[static_cast<size_t>(index_)];
    scanClock_ = 0;
    switch (item.kind) {
    case Kind::Tap:
        hand_.Tap(item.at);
        break;
    case Kind::Tool:
        if (!pm) return;
        for (const PandaTool& row : pm->tools)
            if (row.tool && row.tool(*pm) == item.object && !row.Done(*pm)) {
                heldRow_ = &row;
                break;
            }
        if (!heldRow_) return;
        held_ = Held::Tool;
        heldId_ = item.object->id();
        hand_.Press(item.at);
        break;
    case Kind::Target: {
        zb::Object* contact = pm && heldRow_ ? heldRow_->contact(*pm) : nullptr;
        zb::Collider2D* cc = contact ? contact->GetComponent<zb::Collider2D>() : nullptr;
        if (cc) {
            // As long as the bot holds it: a tool that works while held stays
            // until its target is done.
            if (heldRow_->target) {
                hand_.Steer(cc, item.object, 30);
            } else if (heldRow_->use == PandaTool::Use::WorksWhileHeld) {
                hand_.Steer(cc, item.object, 900,
                            [pm, targets = heldRow_->targets, target = item.object] {
                                const auto& left = targets(*pm);
                                return std::find(left.begin(), left.end(), target) == left.end();
                            });
            } else {
                hand_.Steer(cc, item.object, 120);
            }
        }
        hand_.Release();
        hand_.Wait(10);
        Forget();
        break;
    }
    case Kind::Piece:
        held_ = Held::Piece;
        heldId_ = item.object->id();
        hand_.Press(item.at);
        break;
    case Kind::Slot:
        hand_.Slide(item.at, 24);
        hand_.Hold(30);
        [[fallthrough]];
    case Kind::PutBack:
        hand_.Release();
        hand_.Wait(10);
        Forget();
        break;
    }
    (void)w;
}

void FocusPlay::Publish(zb::World& w) {
    zb::Screen& screen = w.screen();
    screen.focusShown = shown_ && !items_.empty();
    if (screen.focusShown) screen.focus = items_[static_cast<size_t>(index_)].box;
}

void FocusPlay::LetGo(zb::World& w, Session& s) {
    hand_.Clear();
    if (hand_.pressed()) {
        hand_.Release();
        hand_.Run(w, [&s](const zb::InputEvent& e) { s.Drive(e); });
    }
    Forget();
}

void FocusPlay::Forget() {
    held_ = Held::Nothing;
    heldRow_ = nullptr;
    heldId_ = {};
}

bool FocusPlay::SceneChanged(zb::World& w, Session& s) {
    const int scene = w.scenes().activeSceneIndex();
    if (scene == lastScene_) return false;
    // What was under the finger is gone with the scene.
    lastScene_ = scene;
    LetGo(w, s);
    focusObject_ = nullptr;
    items_.clear();
    return true;
}

void FocusPlay::BeforeFrame(Session& s) {
    zb::World& w = s.world();
    SceneChanged(w, s);
    if (touched_) {
        // A finger or the mouse: the highlight goes until the next key, and
        // what the focus held is let go.
        touched_ = false;
        if (!settings_.switchScan) shown_ = false;
        LetGo(w, s);
    }
    auto* pm = w.FindComponent<PandaManager>();
    // A thing taken that has gone (its phase took it away) is let go.
    if (held_ != Held::Nothing && hand_.idle() &&
        (!look::LiveCollider(w.Resolve(heldId_)) || (held_ == Held::Tool && !pm))) {
        hand_.Release();
        hand_.Wait(10);
        Forget();
    }
    // The list was made after the last frame, and nothing has changed since.
    for (const zb::InputEvent& e : pending_) {
        if (!shown_) {
            // The first key only shows where the focus is.
            shown_ = true;
            continue;
        }
        if (!hand_.idle()) continue;
        switch (e.key) {
        case zb::Key::Left:
            Move(w, -1, 0);
            break;
        case zb::Key::Right:
            Move(w, 1, 0);
            break;
        case zb::Key::Up:
            Move(w, 0, -1);
            break;
        case zb::Key::Down:
            Move(w, 0, 1);
            break;
        case zb::Key::Enter:
        case zb::Key::Space:
            Activate(w, pm);
            break;
        default:
            break;
        }
    }
    pending_.clear();
    if (settings_.switchScan && hand_.idle() && !items_.empty()) {
        scanClock_ += w.time().unscaledDeltaTime();
        if (scanClock_ >= settings_.period) {
            scanClock_ = 0;
            index_ = (index_ + 1) % static_cast<int>(items_.size());
            focusObject_ = items_[static_cast<size_t>(index_)].object;
            focusKind_ = items_[static_cast<size_t>(index_)].kind;
        }
    }
    hand_.Run(w, [&s](const zb::InputEvent& e) { s.Drive(e); });
}

void FocusPlay::AfterFrame(Session& s) {
    zb::World& w = s.world();
    SceneChanged(w, s);
    // Looked at as the frame left the world: what the player sees, with
    // every removal of the frame done.
    if (shown_) {
        Collect(w);
        Refocus();
    } else {
        items_.clear();
    }
    Publish(w);
}

} // namespace app
