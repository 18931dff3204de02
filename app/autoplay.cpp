#include "app/autoplay.h"

#include "app/pointer_hand.h"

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

using look::Centre;
using look::InView;
using look::LiveCollider;
using look::ScreenOf;
using look::UiCentre;
using zb::Vec2;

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
        auto feed = [&s](const zb::InputEvent& e) { s.Feed(e); };
        if (!hand_.idle()) {
            hand_.Run(w, feed);
            return;
        }
        if (idle_ > 0) {
            --idle_;
            return;
        }
        Decide(w);
        if (!hand_.idle()) hand_.Run(w, feed);
    }

    bool done() const override { return done_; }
    int roundsPlayed() const override { return treated_; }

private:
    // ----------------------------------------------------------- looking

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

    bool TapButton(zb::World& w, std::string_view method) {
        zb::Object* b = FindButton(w, method);
        if (!b) return false;
        hand_.Tap(UiCentre(w, *b));
        return true;
    }

    // ------------------------------------------------------------- scenes

    // A new scene: what was under the finger is gone, and the child looks
    // before acting. Back at the selection after the last round, it is done.
    void OnSceneChanged(int scene) {
        hand_.Clear();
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
            hand_.Tap({v.closeRect.x + v.closeRect.w / 2, v.closeRect.y + v.closeRect.h / 2});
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
                hand_.Tap(UiCentre(w, *animal));
                idle_ = 90;
                return;
            }
            bool right = shown < target;
            if (zb::Object* arrow = FindButton(w, "NextLevelInterface", nullptr, &right)) {
                hand_.Tap(UiCentre(w, *arrow));
                return;
            }
        }
        idle_ = 10;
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
                    hand_.Tap(p);
                    return true;
                }
            }
        }
        if (auto* b = o->GetComponent<zb::Button>();
            b && b->isActiveAndEnabled() && b->interactable) {
            hand_.Tap(UiCentre(w, *o));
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
            hand_.Drag(from, to, 30);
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
                if (hand_.UseTool(w, tool, row.contact(*pm), row.target(*pm), 30)) return;
                continue;
            }
            const std::vector<zb::Object*>& list = row.targets(*pm);
            zb::Object* target = FirstLive(list);
            if (!target) continue;
            if (row.use == PandaTool::Use::WorksWhileHeld) {
                if (hand_.UseTool(w, tool, row.contact(*pm), target, 900,
                                  [pm, targets = row.targets, target] {
                                      const auto& left = targets(*pm);
                                      return std::find(left.begin(), left.end(), target) ==
                                             left.end();
                                  }))
                    return;
            } else if (hand_.UseTool(w, tool, row.contact(*pm), target, 120)) {
                return;
            }
        }
        idle_ = 10;
    }

    Options options_;
    PointerHand hand_;
    std::vector<zb::Button*> buttons_;
    std::vector<Drag_Teeth*> pieces_;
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
