#pragma once
// A child who plays with keys only, looking at the focus highlight: it moves
// the focus with the arrows onto what it wants (the buttons the bot would
// press in the menus, the patient of the round in the selection, and in the
// treatment what comes next), then presses Enter; under switch scanning it
// presses only Space, when the scan reaches what it wants. It ends the run
// back at the selection after one treatment.
#include "app/focus_play.h"
#include "app/session.h"
#include "menus/selection_manager.h"
#include "platform/core/object.h"
#include "platform/render/button.h"
#include "platform/scene/scene_manager.h"

#include <cmath>
#include <string_view>

namespace zbtest {

class KeyChild : public app::Driver {
public:
    KeyChild(int animal, bool oneKey) : animal_(animal), oneKey_(oneKey) {}

    void BeforeFrame(app::Session& s) override {
        zb::World& w = s.world();
        const int scene = w.scenes().activeSceneIndex();
        if (scene == 3) treated_ = true;
        if (scene == 2 && treated_) done_ = true;
        if (up_) {
            Send(s, *up_, false);
            up_.reset();
            wait_ = 4;
            return;
        }
        if (wait_ > 0 && --wait_ > 0) return;
        const app::FocusPlay& f = s.focus();
        if (f.busy()) return;
        if (!f.shown()) return Press(s, zb::Key::Right);
        const int want = Wanted(w, f);
        if (want < 0) return;
        if (want == f.focused()) {
            tries_ = 0;
            return Press(s, oneKey_ ? zb::Key::Space : zb::Key::Enter);
        }
        if (oneKey_) return;
        // Towards it, along the longer way first; the other way after a few
        // presses that did not get there.
        const zb::Vec2 from = f.items()[static_cast<size_t>(f.focused())].at;
        const zb::Vec2 to = f.items()[static_cast<size_t>(want)].at;
        const float dx = to.x - from.x, dy = to.y - from.y;
        bool horizontal = std::fabs(dx) >= std::fabs(dy);
        if ((++tries_ / 6) % 2) horizontal = !horizontal;
        if (horizontal && std::fabs(dx) < 1) horizontal = false;
        if (!horizontal && std::fabs(dy) < 1) horizontal = true;
        Press(s, horizontal ? (dx > 0 ? zb::Key::Right : zb::Key::Left)
                            : (dy > 0 ? zb::Key::Down : zb::Key::Up));
    }
    bool done() const override { return done_; }

protected:
    // How a key goes down or up: a keyboard's event by default.
    virtual void Send(app::Session& s, zb::Key k, bool down) {
        s.Feed({down ? zb::InputEvent::Type::KeyDown : zb::InputEvent::Type::KeyUp, 0, 0, k});
    }

private:
    void Press(app::Session& s, zb::Key k) {
        Send(s, k, true);
        up_ = k;
    }

    static const zb::ButtonCall* Call(const zb::Object* o, std::string_view method) {
        auto* b = o ? o->GetComponent<zb::Button>() : nullptr;
        if (!b) return nullptr;
        for (const auto& call : b->onClick)
            if (call.method == method) return &call;
        return nullptr;
    }

    static int Find(const app::FocusPlay& f, std::string_view method, bool* boolArg = nullptr) {
        for (size_t i = 0; i < f.items().size(); ++i)
            if (const zb::ButtonCall* c = Call(f.items()[i].object, method))
                if (!boolArg || c->boolValue == *boolArg) return static_cast<int>(i);
        return -1;
    }

    int Wanted(zb::World& w, const app::FocusPlay& f) const {
        const auto& items = f.items();
        if (items.empty()) return -1;
        const int scene = w.scenes().activeSceneIndex();
        // A full-screen ad's close control is the only thing there is.
        if (scene == 0 || scene == 2)
            for (size_t i = 0; i < items.size(); ++i)
                if (!items[i].object && items[i].next) return static_cast<int>(i);
        if (scene == 0) {
            for (const char* m : {"NoButton", "PolicyOk", "PrivacyOkay", "Decline", "Playbtn"})
                if (int i = Find(f, m); i >= 0) return i;
            return -1;
        }
        if (scene == 2) {
            if (int i = Find(f, "WillRateUsLaterButton"); i >= 0) return i;
            for (size_t i = 0; i < items.size(); ++i)
                if (const zb::ButtonCall* c = Call(items[i].object, "Panda")) {
                    if (c->intValue == animal_) return static_cast<int>(i);
                    bool right = c->intValue < animal_;
                    return Find(f, "NextLevelInterface", &right);
                }
            return -1;
        }
        // The treatment: what its table says comes next.
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].next) return static_cast<int>(i);
        return -1;
    }

    int animal_;
    bool oneKey_;
    std::optional<zb::Key> up_;
    int wait_ = 0;
    int tries_ = 0;
    bool treated_ = false;
    bool done_ = false;
};

} // namespace zbtest
