// The back key (Escape, Backspace) in the selection and the treatment opens
// the settings panel; pressed again while it is open it does nothing; the
// panel's close button, reached with the arrows, closes it. While the panel
// is open the focus goes only over its own buttons.
#include "app/focus_play.h"
#include "app/session.h"
#include "gameplay/idle_hint.h"
#include "platform/core/object.h"
#include "platform/render/button.h"
#include "platform/time/time.h"
#include "support/helpers.h"
#include "support/test_world.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Type = zb::InputEvent::Type;

class BackKey : public ::testing::TestWithParam<std::tuple<int, zb::Key>> {
protected:
    void Start(int scene) {
        o_.headless = true;
        o_.offline = true;
        o_.startScene = scene;
        o_.animal = 1;
        o_.content = zbtest::BuildTreeContent();
        o_.dataDir = dir_ / "data";
        std::string error;
        s_ = app::Session::Create(o_, {}, error);
        ASSERT_TRUE(s_) << error;
        Frames(120);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(s_->Frame(1.0 / 60));
    }
    void Key(zb::Key k) {
        s_->Feed({Type::KeyDown, 0, 0, k});
        Frames(2);
        s_->Feed({Type::KeyUp, 0, 0, k});
        Frames(30);
    }
    zb::Object* Panel() { return s_->world().Find("SettingsCanvas/SettingPanel"); }
    bool Open() { return Panel() && Panel()->activeSelf(); }
    static bool Calls(const zb::Object* o, const char* method) {
        auto* b = o ? o->GetComponent<zb::Button>() : nullptr;
        if (!b) return false;
        for (const auto& c : b->onClick)
            if (c.method == method) return true;
        return false;
    }

    zbtest::TempDir dir_{"back_key"};
    app::Options o_;
    std::unique_ptr<app::Session> s_;
};

TEST_P(BackKey, OpensTheSettingsPanelWhichOnlyItsCloseButtonCloses) {
    const auto [scene, key] = GetParam();
    Start(scene);
    ASSERT_FALSE(Open());
    Key(key);
    ASSERT_TRUE(Open()) << "the back key pauses";
    EXPECT_EQ(s_->world().time().timeScale(), 0);
    Key(key);
    EXPECT_TRUE(Open()) << "the back key does nothing while the panel is open";

    // The focus shows on the key press and goes over the panel's buttons
    // only: nothing of the scene under it.
    const app::FocusPlay& f = s_->focus();
    ASSERT_TRUE(f.shown());
    ASSERT_FALSE(f.items().empty());
    for (const app::FocusItem& item : f.items()) {
        ASSERT_TRUE(item.object);
        bool inPanel = false;
        for (const zb::Object* p = item.object; p; p = p->parent())
            inPanel = inPanel || p == Panel();
        EXPECT_TRUE(inPanel) << item.object->name();
    }
    // To the close button with the arrows, and Enter.
    for (int presses = 0; presses < 12 && !Calls(f.items()[f.focused()].object, "CrossBtn");
         ++presses) {
        const zb::Vec2 from = f.items()[f.focused()].at;
        zb::Vec2 to = from;
        for (const app::FocusItem& item : f.items())
            if (Calls(item.object, "CrossBtn")) to = item.at;
        Key(std::fabs(to.x - from.x) > std::fabs(to.y - from.y)
                ? (to.x > from.x ? zb::Key::Right : zb::Key::Left)
                : (to.y > from.y ? zb::Key::Down : zb::Key::Up));
    }
    ASSERT_TRUE(Calls(f.items()[f.focused()].object, "CrossBtn"));
    Key(zb::Key::Enter);
    EXPECT_FALSE(Open());
    EXPECT_EQ(s_->world().time().timeScale(), 1);

    // Playing with keys, the focus frame shows what comes next: the idle
    // hint's finger stays away however long the child waits.
    auto* hint = s_->world().FindComponent<IdleHint>();
    ASSERT_TRUE(hint && hint->hand);
    ASSERT_TRUE(f.shown());
    Frames(12 * 60);
    EXPECT_FALSE(hint->hand->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(SelectionAndTreatment, BackKey,
                         ::testing::Combine(::testing::Values(2, 3),
                                            ::testing::Values(zb::Key::Escape, zb::Key::Backspace)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == 2 ? "Selection"
                                                                             : "Treatment") +
                                    zb::KeyName(std::get<1>(info.param));
                         });

} // namespace
