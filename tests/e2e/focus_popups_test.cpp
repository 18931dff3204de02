// Pop-ups with keys alone: the main menu's rate button through the parental
// gate, whose keypad the focus reaches key by key, and the back key's exit
// pop-up, closed by its No button. While a pop-up is open the focus goes
// only over its own buttons.
#include "app/focus_play.h"
#include "app/session.h"
#include "menus/exit_pop_up.h"
#include "menus/parental_gate.h"
#include "platform/core/object.h"
#include "platform/render/button.h"
#include "platform/render/text.h"
#include "platform/services/application.h"
#include "support/helpers.h"
#include "support/test_world.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Type = zb::InputEvent::Type;

class FocusPopUps : public ::testing::Test {
protected:
    void SetUp() override {
        o_.headless = true;
        o_.content = zbtest::BuildTreeContent();
        o_.dataDir = dir_ / "data";
        // Consent already answered: the menu's own buttons are there at once.
        std::filesystem::create_directories(o_.dataDir);
        std::ofstream(o_.dataDir + "/prefs.json") << R"({"AdsPopUp": 1, "ConsentSet": 1})";
        std::string error;
        s_ = app::Session::Create(o_, {}, error);
        ASSERT_TRUE(s_) << error;
        Frames(60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(s_->Frame(1.0 / 60));
    }
    void Key(zb::Key k) {
        s_->Feed({Type::KeyDown, 0, 0, k});
        Frames(2);
        s_->Feed({Type::KeyUp, 0, 0, k});
        Frames(20);
    }
    static const zb::ButtonCall* Call(const zb::Object* o) {
        auto* b = o ? o->GetComponent<zb::Button>() : nullptr;
        return b && !b->onClick.empty() ? &b->onClick.front() : nullptr;
    }
    static bool Is(const zb::Object* o, const char* method, int arg = -1) {
        const zb::ButtonCall* c = Call(o);
        return c && c->method == method && (arg < 0 || c->intValue == arg);
    }
    // Arrows until the focus is on the button, then Enter.
    void Press(const char* method, int arg = -1) {
        const app::FocusPlay& f = s_->focus();
        if (!f.shown()) Key(zb::Key::Right);
        for (int i = 0; i < 600 && f.items().empty(); ++i)
            Frames(1);
        ASSERT_FALSE(f.items().empty()) << "nothing to press for " << method;
        for (int presses = 0; presses < 20 && !Is(f.items()[f.focused()].object, method, arg);
             ++presses) {
            const zb::Vec2 from = f.items()[f.focused()].at;
            zb::Vec2 to = from;
            for (const app::FocusItem& item : f.items())
                if (Is(item.object, method, arg)) to = item.at;
            const float dx = to.x - from.x, dy = to.y - from.y;
            const bool across = (presses / 4) % 2 == 1; // the other way after a few tries
            const bool horizontal = (std::fabs(dx) >= std::fabs(dy)) != across;
            Key(horizontal ? (dx >= 0 ? zb::Key::Right : zb::Key::Left)
                           : (dy >= 0 ? zb::Key::Down : zb::Key::Up));
        }
        ASSERT_TRUE(Is(f.items()[f.focused()].object, method, arg)) << method << " " << arg;
        Key(zb::Key::Enter);
    }
    // Every thing the focus goes over lies under `root`.
    void OnlyUnder(const zb::Object* root) {
        const app::FocusPlay& f = s_->focus();
        ASSERT_FALSE(f.items().empty());
        for (const app::FocusItem& item : f.items()) {
            bool under = false;
            for (const zb::Object* p = item.object; p; p = p->parent())
                under = under || p == root;
            EXPECT_TRUE(under) << (item.object ? item.object->name() : "(no object)");
        }
    }

    zbtest::TempDir dir_{"focus_popups"};
    app::Options o_;
    std::unique_ptr<app::Session> s_;
};

TEST_F(FocusPopUps, TheGatesKeypadAndTheExitPopUpArePlayedWithKeys) {
    zb::World& w = s_->world();
    Press("RateUs");
    auto* gate = w.FindComponent<ParentalGate>();
    ASSERT_TRUE(gate && gate->isOpen()) << "the rate button asks a grown-up first";
    OnlyUnder(gate->panel);
    int a = 0, b = 0;
    ASSERT_EQ(std::sscanf(gate->question->text.c_str(), "%d × %d", &a, &b), 2)
        << gate->question->text;
    for (char digit : std::to_string(a * b))
        Press("Digit", digit - '0');
    EXPECT_FALSE(gate->isOpen());
    ASSERT_EQ(w.app().openedUrls().size(), 1u) << "the right answer opens the store";

    // The back key's exit pop-up; No, reached with the arrows, closes it.
    Key(zb::Key::Escape);
    auto* exitPopUp = w.FindComponent<ExitPopUp>();
    ASSERT_TRUE(exitPopUp && exitPopUp->ExitPopBg);
    const zb::Object* exitPanel = exitPopUp->ExitPopBg;
    bool open = false;
    for (const app::FocusItem& item : s_->focus().items())
        open = open || Is(item.object, "YesButton");
    ASSERT_TRUE(open) << "the exit pop-up's buttons are the focus's";
    OnlyUnder(exitPanel);
    Press("NoButton");
    for (const app::FocusItem& item : s_->focus().items())
        EXPECT_FALSE(Is(item.object, "YesButton"));
    EXPECT_FALSE(w.app().quitRequested());

    // The mouse moves: the focus frame goes until the next key.
    ASSERT_TRUE(s_->focus().shown());
    s_->Feed({Type::Move, 100, 100});
    Frames(1);
    EXPECT_FALSE(s_->focus().shown());
    EXPECT_FALSE(w.screen().focusShown);
    Key(zb::Key::Down);
    EXPECT_TRUE(w.screen().focusShown);
}

} // namespace
