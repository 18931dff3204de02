#include "gameplay/idle_hint.h"

#include "gameplay/drag_teeth.h"
#include "gameplay/panda_manager.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider.h"
#include "platform/render/button.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/snapshot.h"
#include "platform/sdk/local_ads.h"
#include "platform/time/time.h"
#include "services/game_state.h"

#include <algorithm>
#include <cmath>

namespace {

using zb::Object;
using zb::Vec2;

// One showing, in seconds from its start: the finger presses, travels the
// drag (or taps twice), lifts, and the hand goes.
constexpr double kPress = 0.3;
constexpr double kTravel = 1.2;
constexpr double kLift = 0.3;
constexpr double kLinger = 0.4;
// How much the hand shrinks when it presses.
constexpr float kPressDepth = 0.15f;
// The fingertip of hint_hand.svg, as a fraction of its height above centre.
constexpr float kFingertip = 0.46f;

float Smooth(double t) {
    const double k = std::clamp(t, 0.0, 1.0);
    return static_cast<float>(k * k * (3 - 2 * k));
}

zb::Collider2D* LiveCollider(Object* o) {
    if (!o || !o->activeInHierarchy()) return nullptr;
    auto* c = o->GetComponent<zb::Collider2D>();
    return c && c->live() ? c : nullptr;
}

Vec2 BoundsCentre(zb::World& w, const zb::Collider2D& c) {
    const zb::Bounds b = c.bounds();
    return w.mainCamera()->WorldToScreenPoint((b.min + b.max) * 0.5f);
}

// The screen point a tap on `o` goes to, when `o` takes taps now.
std::optional<Vec2> Tappable(zb::World& w, Object* o) {
    if (!o || !o->activeInHierarchy()) return std::nullopt;
    if (zb::Collider2D* c = LiveCollider(o)) return BoundsCentre(w, *c);
    auto* button = o->GetComponent<zb::Button>();
    if (!button || !button->isActiveAndEnabled() || !button->interactable) return std::nullopt;
    const auto r = zb::ScreenRect(w, *o);
    if (r.is_null()) return std::nullopt;
    return Vec2{(r[0].get<float>() + r[2].get<float>()) / 2,
                (r[1].get<float>() + r[3].get<float>()) / 2};
}

bool InView(zb::World& w, Vec2 p) {
    return w.mainCamera()->Viewport().Contains(p.x, p.y);
}

std::optional<IdleHint::Action> TapOn(zb::World& w, Object* o) {
    const std::optional<Vec2> at = Tappable(w, o);
    if (!at || !InView(w, *at)) return std::nullopt;
    return IdleHint::Action{true, *at, *at};
}

// The treatment: what the current phase's row says to do next.
std::optional<IdleHint::Action> TreatmentAction(zb::World& w, PandaManager& m) {
    const PandaTool* row = nullptr;
    for (const PandaTool& r : m.tools)
        if (!r.Done(m)) {
            row = &r;
            break;
        }
    if (!row) return std::nullopt;

    for (const PandaObjectRef& tap : row->taps)
        if (auto a = TapOn(w, tap(m))) return a;
    for (Object* o : row->tapList(m))
        if (auto a = TapOn(w, o)) return a;

    // A tool put on its target at depth 1 is out of the finger's reach,
    // unless the phase gave it back to the hand: then any press takes it.
    Object* tool = row->tool ? row->tool(m) : nullptr;
    if (tool && ((m.InReach(*row) && tool->position().z == 0) || m.dragObject() == tool)) {
        const Vec2 from = BoundsCentre(w, *tool->GetComponent<zb::Collider2D>());
        Object* target = row->target ? row->target(m) : nullptr;
        if (!LiveCollider(target)) {
            target = nullptr;
            for (Object* o : row->targets(m))
                if (LiveCollider(o)) {
                    target = o;
                    break;
                }
        }
        if (target && InView(w, from)) {
            // The drag that brings the tool's working head onto the target.
            zb::Collider2D* head = LiveCollider(row->contact(m));
            const Vec2 at = head ? BoundsCentre(w, *head) : from;
            const Vec2 goal = BoundsCentre(w, *LiveCollider(target));
            return IdleHint::Action{false, from, {from.x + goal.x - at.x, from.y + goal.y - at.y}};
        }
    }

    for (Object* piece : row->pieces(m)) {
        auto* drag = piece ? piece->GetComponent<Drag_Teeth>() : nullptr;
        zb::Collider2D* c = LiveCollider(piece);
        if (!drag || !drag->isActiveAndEnabled() || !drag->myMainObj || !c) continue;
        const Vec2 from = BoundsCentre(w, *c);
        if (!InView(w, from)) continue;
        return IdleHint::Action{false, from,
                                w.mainCamera()->WorldToScreenPoint(drag->myMainObj->position())};
    }
    return std::nullopt;
}

// Elsewhere (the selection): a tap on the first of the scene's taps shown.
std::optional<IdleHint::Action> TapAction(zb::World& w, const std::vector<Object*>& taps) {
    for (Object* o : taps)
        if (o && o->activeInHierarchy()) return TapOn(w, o);
    return std::nullopt;
}

} // namespace

void IdleHint::Start() {
    if (hand) handScale_ = hand->localScale();
    Hide();
}

std::optional<IdleHint::Action> IdleHint::NextAction() {
    zb::World& w = world();
    // While a scripted step holds the input, nothing waits for the child.
    if (!w.mainCamera() || GameState::Of(w).isDrag()) return std::nullopt;
    if (auto* m = w.FindComponent<PandaManager>()) return TreatmentAction(w, *m);
    return TapAction(w, tapTargets);
}

bool IdleHint::Blocked() {
    zb::World& w = world();
    // The settings panel and the pop-ups lock the input (and stop the game's
    // time); a full-screen ad blocks the pointer. A child playing with keys
    // has the focus frame on the next thing already, and no finger.
    return GameState::Of(w).isDrag() || w.time().timeScale() == 0 || w.input().blocked() ||
           zb::AdOverlayOf(w).fullScreen || w.screen().focusShown;
}

void IdleHint::Update() {
    if (!hand) return;
    const zb::Input& in = world().input();
    // Any touch, even one the game ignores, means the child is there.
    if (in.rawDown() || in.rawHeld() || Blocked()) {
        idle_ = 0;
        if (Blocked()) soon_ = false;
        Hide();
        return;
    }
    const std::optional<Action> action = NextAction();
    if (!action) {
        // Nothing waits for the child (a tool is still coming in, a scripted
        // step runs): the wait starts once something does.
        idle_ = 0;
        soon_ = false;
        Hide();
        return;
    }
    if (soon_) {
        soon_ = false;
        idle_ = std::max(idle_, static_cast<double>(after));
    }
    idle_ += world().time().unscaledDeltaTime();
    if (idle_ < after) {
        Hide();
        return;
    }
    const double t = std::fmod(idle_ - after, static_cast<double>(every));
    if (!Show(*action, t)) Hide();
}

bool IdleHint::Show(const Action& action, double t) {
    float press = 0;
    Vec2 at = action.from;
    if (action.tap) {
        // Two taps on the spot.
        const double tap = kPress + kLift;
        if (t >= 2 * tap + kLinger) return false;
        const double u = std::fmod(t, tap);
        press = u < kPress ? Smooth(u / kPress) : 1 - Smooth((u - kPress) / kLift);
    } else {
        if (t >= kPress + kTravel + kLift + kLinger) return false;
        const float k = Smooth((t - kPress) / kTravel);
        at = {action.from.x + (action.to.x - action.from.x) * k,
              action.from.y + (action.to.y - action.from.y) * k};
        press = t < kPress             ? Smooth(t / kPress)
                : t < kPress + kTravel ? 1
                                       : 1 - Smooth((t - kPress - kTravel) / kLift);
    }

    const float shrink = 1 - kPressDepth * press;
    const zb::Vec3 scale = handScale_ * shrink;
    hand->SetLocalScale(scale);
    zb::World& w = world();
    if (auto* image = hand->GetComponent<zb::Image>()) {
        // An interface hand, in its canvas's units.
        if (zb::Canvas* canvas = zb::Canvas::Of(*hand)) {
            const Vec2 c = canvas->ScreenToCanvas(at);
            hand->SetLocalPosition({c.x, c.y - kFingertip * image->size.y * scale.y, 0});
        }
    } else {
        const zb::Vec3 p = w.mainCamera()->ScreenToWorldPoint(at);
        float height = 1;
        if (auto* sprite = hand->GetComponent<zb::SpriteRenderer>()) height = sprite->size.y;
        hand->SetPosition({p.x, p.y - kFingertip * height * scale.y, 0});
    }
    if (!hand->activeSelf()) hand->SetActive(true);
    return true;
}

void IdleHint::Hide() {
    if (hand && hand->activeSelf()) hand->SetActive(false);
}

void IdleHint::Register(zb::Registry& registry) {
    registry.Add<IdleHint>("IdleHint")
        .Field("hand", &IdleHint::hand)
        .Field("after", &IdleHint::after)
        .Field("every", &IdleHint::every)
        .Field("tapTargets", &IdleHint::tapTargets);
}
