// SDL's own events played into the real game: fingers on a touch screen (a
// second finger never takes or moves the held tool), and a game controller,
// SDL's virtual joystick attached here, that plays the treatment's first
// phases with its buttons alone.
#include "app/focus_play.h"
#include "app/session.h"
#include "gameplay/idle_hint.h"
#include "gameplay/panda_manager.h"
#include "platform/backends/sdl/sdl_input.h"
#include "platform/core/object.h"
#include "platform/physics2d/collider.h"
#include "platform/render/camera.h"
#include "support/helpers.h"
#include "support/key_child.h"
#include "support/test_world.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr double kStep = 1.0 / 60;

std::unique_ptr<app::Session> Treatment(const zbtest::TempDir& dir) {
    app::Options o;
    o.headless = true;
    o.offline = true;
    o.startScene = 3;
    o.animal = 0;
    o.content = zbtest::BuildTreeContent();
    o.dataDir = dir / "data";
    std::string error;
    auto s = app::Session::Create(o, {}, error);
    EXPECT_TRUE(s) << error;
    return s;
}

struct Fingers {
    app::Session& s;
    zb::sdl::SdlInput input;
    zb::sdl::PointerMap map;
    explicit Fingers(app::Session& session) : s(session) {
        map.SetGeometry({1, 1}, {0, 0, 1360, 768});
    }
    void Send(Uint32 type, SDL_FingerID id, zb::Vec2 at) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = at.x / 1360;
        e.tfinger.y = at.y / 768;
        input.Handle(e, map, 1360, 768, [this](const zb::InputEvent& ev) { s.Feed(ev); });
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(s.Frame(kStep));
        }
    }
};

zb::Vec2 ScreenCentre(zb::World& w, zb::Object& o) {
    const zb::Bounds b = o.GetComponent<zb::Collider2D>()->bounds();
    return w.mainCamera()->WorldToScreenPoint((b.min + b.max) * 0.5f);
}

TEST(TouchScreen, ASecondFingerNeitherTakesNorMovesTheHeldTool) {
    zbtest::TempDir dir("second_finger");
    auto s = Treatment(dir);
    ASSERT_TRUE(s);
    zb::World& w = s->world();
    auto* pm = w.FindComponent<PandaManager>();
    ASSERT_TRUE(pm && pm->paste && pm->brush);
    // A finger taps the brushing button once the patient has grown, and the
    // tools come in: until the hint shows the paste's drag.
    auto* hint = w.FindComponent<IdleHint>();
    ASSERT_TRUE(hint);
    Fingers f(*s);
    for (int i = 0; i < 1200 && !(hint->NextAction() && !hint->NextAction()->tap); ++i) {
        if (auto tap = hint->NextAction(); tap && tap->tap && i % 60 == 0) {
            f.Send(SDL_FINGERDOWN, 9, tap->from);
            f.Send(SDL_FINGERUP, 9, tap->from);
        }
        ASSERT_TRUE(s->Frame(kStep));
    }
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(s->Frame(kStep)); // and at rest
    ASSERT_TRUE(hint->NextAction());
    ASSERT_FALSE(hint->NextAction()->tap);
    const zb::Vec2 paste = hint->NextAction()->from, brush = ScreenCentre(w, *pm->brush);
    f.Send(SDL_FINGERDOWN, 1, paste);
    ASSERT_EQ(pm->dragObject(), pm->paste) << "the first finger takes the paste";
    const zb::Vec3 held = pm->paste->position();

    // A second finger lands on the brush and wanders: nothing changes hands
    // and the paste does not jump.
    f.Send(SDL_FINGERDOWN, 2, brush);
    f.Send(SDL_FINGERMOTION, 2, {brush.x + 200, brush.y - 100});
    f.Send(SDL_FINGERUP, 2, {brush.x + 200, brush.y - 100});
    EXPECT_EQ(pm->dragObject(), pm->paste);
    EXPECT_TRUE(zbtest::Near(pm->paste->position(), held))
        << "the paste stayed under the first finger";

    // The first finger still leads it.
    f.Send(SDL_FINGERMOTION, 1, {paste.x + 60, paste.y - 40});
    EXPECT_EQ(pm->dragObject(), pm->paste);
    const zb::Vec3 moved = pm->paste->position();
    EXPECT_GT(moved.x, held.x);
    EXPECT_GT(moved.y, held.y);

    // A finger that comes while the first is on the glass, and stays after it
    // lifts, takes nothing until every finger is up.
    f.Send(SDL_FINGERDOWN, 3, brush);
    f.Send(SDL_FINGERUP, 1, {paste.x + 60, paste.y - 40});
    EXPECT_EQ(pm->dragObject(), nullptr);
    EXPECT_FALSE(w.input().pointerHeld());
    f.Send(SDL_FINGERMOTION, 3, paste);
    f.Send(SDL_FINGERDOWN, 4, paste);
    EXPECT_EQ(pm->dragObject(), nullptr) << "a late finger takes nothing";
    f.Send(SDL_FINGERUP, 3, paste);
    f.Send(SDL_FINGERUP, 4, paste);
    for (int i = 0; i < 90; ++i)
        ASSERT_TRUE(s->Frame(kStep)); // the paste goes home
    ASSERT_TRUE(hint->NextAction());
    f.Send(SDL_FINGERDOWN, 5, hint->NextAction()->from);
    EXPECT_EQ(pm->dragObject(), pm->paste) << "with the glass empty, a finger takes again";
}

// The key child, with a pad's buttons: each press goes through SDL's
// virtual joystick and comes back as SDL's controller events.
class PadChild : public zbtest::KeyChild {
public:
    PadChild(SDL_Joystick* pad) : KeyChild(0, false), pad_(pad) {}
    void BeforeFrame(app::Session& s) override {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            input_.Handle(e, map_, 1360, 768, [&s](const zb::InputEvent& ev) { s.Feed(ev); });
        KeyChild::BeforeFrame(s);
    }
    int controllers() const { return input_.controllers(); }

protected:
    void Send(app::Session&, zb::Key k, bool down) override {
        int button = -1;
        switch (k) {
        case zb::Key::Enter:
            button = SDL_CONTROLLER_BUTTON_A;
            break;
        case zb::Key::Left:
            button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
            break;
        case zb::Key::Right:
            button = SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
            break;
        case zb::Key::Up:
            button = SDL_CONTROLLER_BUTTON_DPAD_UP;
            break;
        case zb::Key::Down:
            button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
            break;
        default:
            break;
        }
        if (button >= 0) SDL_JoystickSetVirtualButton(pad_, button, down ? 1 : 0);
    }

private:
    SDL_Joystick* pad_;
    zb::sdl::SdlInput input_;
    zb::sdl::PointerMap map_;
};

TEST(GameController, AVirtualPadPlaysTheFirstPhases) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(index);
    ASSERT_TRUE(pad) << SDL_GetError();
    {
        zbtest::TempDir dir("virtual_pad");
        auto s = Treatment(dir);
        ASSERT_TRUE(s);
        auto child = std::make_unique<PadChild>(pad);
        PadChild& c = *child;
        s->AddDriver(std::move(child));
        zb::World& w = s->world();
        auto done = [&w](const char* phase) {
            auto* pm = w.FindComponent<PandaManager>();
            if (!pm) return false;
            for (const PandaTool& row : pm->tools)
                if (std::string(row.phase) == phase) return row.Done(*pm);
            return false;
        };
        for (int i = 0; i < 60 * 300 && !done("pliers"); ++i)
            ASSERT_TRUE(s->Frame(kStep));
        EXPECT_EQ(c.controllers(), 1) << "the pad was seen plugged in";
        EXPECT_TRUE(done("toothpaste and brushing"));
        EXPECT_TRUE(done("pliers")) << "brushed and both teeth pulled with the pad alone";

        // Unplugged while the game runs: the pad is let go.
        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(index);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(s->Frame(kStep));
        EXPECT_EQ(c.controllers(), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
