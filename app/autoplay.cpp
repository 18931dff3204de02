#include "app/autoplay.h"

#include "gameplay/drag_teeth.h"
#include "gameplay/panda_manager.h"
#include "menus/selection_manager.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/physics2d/collider.h"
#include "platform/render/button.h"
#include "platform/render/camera.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/snapshot.h"
#include "platform/sdk/local_ads.h"
#include "services/my_button.h"
#include "services/scenes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The bot plays like a child: it looks at the scene (what is shown, which
// buttons and tools are live, where the targets are) and acts only through
// the pointer, pressing, dragging along a path, holding and letting go. It
// never calls the game's operations. It keeps its lists from one look to
// the next, so that a frame in which it only goes on with a gesture
// allocates nothing.
namespace app {

namespace {

using zb::Vec2;
using zb::Vec3;

struct Gesture {
    enum class Kind { Down, Move, Hold, Steer, Up, Wait } kind;
    Vec2 to{};
    int frames = 1;
    std::function<bool()> until; // Hold and Steer end early when this says so
    // Steer: moves the pointer each frame so that `contact` closes in on
    // `target`, as a child watching the tool would.
    zb::Collider2D* contact = nullptr;
    zb::Object* target = nullptr;
};

class Autoplay : public Driver {
public:
    explicit Autoplay(const Options& o) : options_(o) {}

    void BeforeFrame(Session& s) override {
        zb::World& w = s.world();
        int scene = w.scenes().activeSceneIndex();
        if (scene != lastScene_) {
            OnSceneChanged(scene);
            lastScene_ = scene;
        }
        if (!Idle()) {
            Run(s);
            return;
        }
        if (idle_ > 0) {
            --idle_;
            return;
        }
        Decide(w);
        if (!Idle()) Run(s);
    }

    bool done() const override { return done_; }
    int roundsPlayed() const override { return treated_; }

private:
    // ------------------------------------------------------------ gestures

    // The gestures to play are gestures_[next_..]; the vector keeps its
    // memory when it runs empty.
    bool Idle() const { return next_ == gestures_.size(); }
    void PopGesture() {
        if (++next_ == gestures_.size()) ClearGestures();
    }
    void ClearGestures() {
        gestures_.clear();
        next_ = 0;
    }

    void Tap(Vec2 p) {
        gestures_.push_back({Gesture::Kind::Down, p, 1, {}});
        gestures_.push_back({Gesture::Kind::Wait, p, 2, {}});
        gestures_.push_back({Gesture::Kind::Up, p, 1, {}});
        gestures_.push_back({Gesture::Kind::Wait, p, 12, {}});
    }

    // Press at `from`, slide to `to`, hold until `until` (or `hold` frames),
    // let go.
    void Drag(Vec2 from, Vec2 to, int hold, std::function<bool()> until = {}) {
        gestures_.push_back({Gesture::Kind::Down, from, 1, {}});
        gestures_.push_back({Gesture::Kind::Move, to, 24, {}});
        gestures_.push_back({Gesture::Kind::Hold, to, hold, std::move(until)});
        gestures_.push_back({Gesture::Kind::Up, to, 1, {}});
        gestures_.push_back({Gesture::Kind::Wait, to, 10, {}});
    }

    void Run(Session& s) {
        Gesture& g = gestures_[next_];
        using T = zb::InputEvent::Type;
        switch (g.kind) {
        case Gesture::Kind::Down:
            pointer_ = g.to;
            s.Feed({T::Down, g.to.x, g.to.y});
            PopGesture();
            break;
        case Gesture::Kind::Up:
            s.Feed({T::Up, pointer_.x, pointer_.y});
            PopGesture();
            break;
        case Gesture::Kind::Move: {
            // One straight step per frame towards the end of the path.
            float k = 1.0f / static_cast<float>(g.frames);
            pointer_ = {pointer_.x + (g.to.x - pointer_.x) * k,
                        pointer_.y + (g.to.y - pointer_.y) * k};
            s.Feed({T::Move, std::round(pointer_.x), std::round(pointer_.y)});
            if (--g.frames <= 0) PopGesture();
            break;
        }
        case Gesture::Kind::Hold:
            if ((g.until && g.until()) || --g.frames <= 0) PopGesture();
            break;
        case Gesture::Kind::Steer: {
            zb::World& w = s.world();
            zb::Collider2D* goal = g.target ? g.target->GetComponent<zb::Collider2D>() : nullptr;
            if ((g.until && g.until()) || --g.frames <= 0 || !goal) {
                PopGesture();
                break;
            }
            Vec2 at = ScreenOf(w, Centre(*g.contact)), want = ScreenOf(w, Centre(*goal));
            float dx = want.x - at.x, dy = want.y - at.y;
            float len = std::sqrt(dx * dx + dy * dy);
            const float kStep = 40; // pixels per frame: a quick but steady hand
            if (len > kStep) {
                dx *= kStep / len;
                dy *= kStep / len;
            }
            if (len > 0.5f) {
                // A tool that does not follow (taken from the hand) would lead
                // the finger off the glass; it stops at the edge of the game's
                // view (inside any bars), where a recording can replay it.
                pointer_ = OnScreen(w, {pointer_.x + dx, pointer_.y + dy});
                s.Feed({T::Move, std::round(pointer_.x), std::round(pointer_.y)});
            }
            break;
        }
        case Gesture::Kind::Wait:
            if (--g.frames <= 0) PopGesture();
            break;
        }
    }

    // ----------------------------------------------------------- looking

    static bool InView(zb::World& w, Vec2 p) {
        zb::Camera* cam = w.mainCamera();
        return cam && cam->Viewport().Contains(p.x, p.y);
    }

    static Vec2 ScreenOf(zb::World& w, const Vec3& p) {
        return w.mainCamera()->WorldToScreenPoint(p);
    }

    // `p` moved onto the game's part of the screen, edges included.
    static Vec2 OnScreen(zb::World& w, Vec2 p) {
        zb::Camera* cam = w.mainCamera();
        if (!cam) return p;
        const zb::Rect v = cam->Viewport();
        return {std::clamp(p.x, v.x, v.x + v.w), std::clamp(p.y, v.y, v.y + v.h)};
    }

    static Vec3 Centre(const zb::Collider2D& c) {
        zb::Bounds b = c.bounds();
        return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, b.min.z};
    }

    static zb::Collider2D* LiveCollider(zb::Object* o) {
        if (!o || !o->activeInHierarchy()) return nullptr;
        auto* c = o->GetComponent<zb::Collider2D>();
        return c && c->live() ? c : nullptr;
    }

    // A live interface button bound to `method` (optionally with an int).
    zb::Object* FindButton(zb::World& w, std::string_view method, int* intArg = nullptr,
                           bool* boolArg = nullptr) {
        w.FindComponents(buttons_);
        for (zb::Button* b : buttons_) {
            if (!b->isActiveAndEnabled() || !b->interactable) continue;
            for (const auto& call : b->onClick) {
                if (call.method != method) continue;
                if (intArg) *intArg = call.intValue;
                if (boolArg && call.arg == zb::ButtonCall::Arg::Bool && call.boolValue != *boolArg)
                    continue;
                return &b->object();
            }
        }
        return nullptr;
    }

    static Vec2 UiCentre(zb::World& w, zb::Object& o) {
        std::optional<zb::ScreenBox> r = zb::ScreenBoxOf(w, o);
        if (!r) return {-1, -1};
        return {(r->x0 + r->x1) / 2, (r->y0 + r->y1) / 2};
    }

    bool TapButton(zb::World& w, std::string_view method) {
        zb::Object* b = FindButton(w, method);
        if (!b) return false;
        Tap(UiCentre(w, *b));
        return true;
    }

    // ------------------------------------------------------------- scenes

    // A new scene: what was under the finger is gone, and the child looks
    // before acting. Back at the selection after the last round, it is done.
    void OnSceneChanged(int scene) {
        ClearGestures();
        idle_ = 30;
        if (scene == kSelectionScene && treated_ >= options_.rounds) done_ = true;
    }

    void Decide(zb::World& w) {
        if (CloseAd(w)) return;
        switch (w.scenes().activeSceneIndex()) {
        case kMainMenuScene:
            MainMenu(w);
            break;
        case kSelectionScene:
            Selection(w);
            break;
        case kTreatmentScene:
            Treatment(w);
            break;
        default:
            idle_ = 10;
            break;
        }
    }

    bool CloseAd(zb::World& w) {
        zb::AdOverlayView v = zb::AdOverlayOf(w);
        if (!v.fullScreen) return false;
        if (v.closable)
            Tap({v.closeRect.x + v.closeRect.w / 2, v.closeRect.y + v.closeRect.h / 2});
        else
            idle_ = 10;
        return true;
    }

    void MainMenu(zb::World& w) {
        for (const char* m : {"NoButton", "PolicyOk", "PrivacyOkay", "Decline", "Playbtn"})
            if (TapButton(w, m)) return;
        idle_ = 10;
    }

    // The patients in turn, as many as the carousel holds.
    int TargetAnimal(zb::World& w) const {
        if (options_.animal) return *options_.animal;
        const auto* carousel = w.FindComponent<SelectionManager>();
        const int count = carousel ? static_cast<int>(carousel->allButtonsGameobject.size()) : 0;
        return count > 0 ? treated_ % count : 0;
    }

    void Selection(zb::World& w) {
        if (TapButton(w, "WillRateUsLaterButton")) return;
        int shown = -1;
        if (zb::Object* animal = FindButton(w, "Panda", &shown)) {
            int target = TargetAnimal(w);
            if (shown == target) {
                Tap(UiCentre(w, *animal));
                idle_ = 90;
                return;
            }
            bool right = shown < target;
            if (zb::Object* arrow = FindButton(w, "NextLevelInterface", nullptr, &right)) {
                Tap(UiCentre(w, *arrow));
                return;
            }
        }
        idle_ = 10;
    }

    // Presses on `tool` and steers it so that its contact area `contact`
    // lands on `target`, holding until `until` says the phase took it (or
    // `hold` frames). A tool given back by its phase but left at depth 1 is
    // grabbed the same way: the press brings it back under the finger.
    bool UseTool(zb::World& w, zb::Object* tool, zb::Object* contact, zb::Object* target, int hold,
                 std::function<bool()> until = {}) {
        zb::Collider2D* tc = LiveCollider(tool);
        zb::Collider2D* cc = contact ? contact->GetComponent<zb::Collider2D>() : nullptr;
        if (!tc || !cc || !LiveCollider(target)) return false;
        Vec2 from = ScreenOf(w, Centre(*tc));
        if (!InView(w, from)) return false;
        gestures_.push_back({Gesture::Kind::Down, from, 1, {}});
        Gesture steer{Gesture::Kind::Steer, from, hold, std::move(until)};
        steer.contact = cc;
        steer.target = target;
        gestures_.push_back(std::move(steer));
        gestures_.push_back({Gesture::Kind::Up, from, 1, {}});
        gestures_.push_back({Gesture::Kind::Wait, from, 10, {}});
        return true;
    }

    static zb::Object* FirstLive(const std::vector<zb::Object*>& list) {
        for (zb::Object* o : list)
            if (LiveCollider(o)) return o;
        return nullptr;
    }

    // A tap on `o` if it is a live button: a sprite button on a live
    // collider in view, or an interface button.
    bool TapLive(zb::World& w, zb::Object* o) {
        if (!o || !o->activeInHierarchy()) return false;
        if (auto* b = o->GetComponent<MyButton>(); b && b->isActiveAndEnabled()) {
            if (zb::Collider2D* c = LiveCollider(o)) {
                const Vec2 p = ScreenOf(w, Centre(*c));
                if (InView(w, p)) {
                    Tap(p);
                    return true;
                }
            }
        }
        if (auto* b = o->GetComponent<zb::Button>();
            b && b->isActiveAndEnabled() && b->interactable) {
            Tap(UiCentre(w, *o));
            return true;
        }
        return false;
    }

    // The first live thing to tap of `row`: the things tapped in its phase,
    // then the button that starts it.
    bool TapRow(zb::World& w, const PandaManager& pm, const PandaTool& row) {
        for (zb::Object* o : row.tapList(pm))
            if (TapLive(w, o)) return true;
        for (const PandaObjectRef& tap : row.taps)
            if (TapLive(w, tap(pm))) return true;
        return false;
    }

    void Treatment(zb::World& w) {
        auto* pm = w.FindComponent<PandaManager>();
        if (!pm || pm->tools.empty()) return;
        // Buttons first, from the table's taps: the latest phase's first
        // (the plunger, the germs, the open mouth, the panel's buttons), the
        // last row's (Next) after them, which ends the round.
        for (size_t i = pm->tools.size() - 1; i-- > 0;)
            if (TapRow(w, *pm, pm->tools[i])) return;
        if (TapRow(w, *pm, pm->tools.back())) {
            ++treated_;
            idle_ = 120;
            return;
        }
        // Loose teeth into their slots.
        w.FindComponents(pieces_);
        for (Drag_Teeth* piece : pieces_) {
            zb::Collider2D* c = LiveCollider(&piece->object());
            if (!c || !piece->myMainObj || !piece->isActiveAndEnabled()) continue;
            Vec2 from = ScreenOf(w, Centre(*c));
            if (!InView(w, from)) continue;
            Vec2 to = ScreenOf(w, piece->myMainObj->position());
            Drag(from, to, 30);
            return;
        }
        // Tools onto their targets, in the treatment table's order: a tool
        // that works while held stays on its target until the target is
        // done; one whose contact takes it is steered for two seconds at
        // most, half a second onto a single target.
        for (const PandaTool& row : pm->tools) {
            zb::Object* tool = row.tool(*pm);
            if (!tool) continue;
            if (row.target) {
                if (UseTool(w, tool, row.contact(*pm), row.target(*pm), 30)) return;
                continue;
            }
            const std::vector<zb::Object*>& list = row.targets(*pm);
            zb::Object* target = FirstLive(list);
            if (!target) continue;
            if (row.use == PandaTool::Use::WorksWhileHeld) {
                if (UseTool(w, tool, row.contact(*pm), target, 900,
                            [pm, targets = row.targets, target] {
                                const auto& left = targets(*pm);
                                return std::find(left.begin(), left.end(), target) == left.end();
                            }))
                    return;
            } else if (UseTool(w, tool, row.contact(*pm), target, 120)) {
                return;
            }
        }
        idle_ = 10;
    }

    Options options_;
    std::vector<Gesture> gestures_;
    size_t next_ = 0;
    std::vector<zb::Button*> buttons_;
    std::vector<Drag_Teeth*> pieces_;
    Vec2 pointer_{680, 384};
    int idle_ = 0;
    int lastScene_ = -2;
    int treated_ = 0;
    bool done_ = false;
};

} // namespace

std::unique_ptr<Driver> MakeAutoplay(const Options& options) {
    return std::make_unique<Autoplay>(options);
}

} // namespace app
