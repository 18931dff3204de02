// A window that keeps its picture: the renderer draws only a picture that
// changed, composes the unchanged leading items from one kept layer with
// exactly the pixels of a full drawing, and the window presents nothing
// while the screen stands still, and again after a tap, a resize and an
// expose.
#include "platform/backends/sdl/sdl_renderer.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/backends/sdl/surface_target.h"
#include "platform/physics2d/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tweens.h"
#include "support/engine_world.h"

#include <SDL.h>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kW = 340, kH = 192;

zb::DrawItem Sprite(const char* name, zb::Vec2 center, zb::Vec2 size, float angle = 0) {
    zb::DrawItem item;
    item.name = name;
    item.center = center;
    item.size = size;
    item.refSize = {size.x * 4, size.y * 4};
    item.angle = angle;
    return item;
}

std::vector<uint32_t> Pixels(const zb::sdl::SurfaceTarget& t) {
    std::vector<uint32_t> p;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            p.push_back(t.Pixel(x, y));
    return p;
}

zb::DrawList Base(zb::Vec2 shadeSize) {
    zb::DrawList base;
    base.viewport = {0, 0, kW, kH};
    base.windowScale = kH / 768.0f;
    base.items = {Sprite("bg_menu.svg", {170, 96}, {340, 192}),
                  Sprite("btn_play.svg", {100, 80}, {80, 40}),
                  Sprite("arrow_left.svg", {250, 120}, {40, 40}, 30)};
    zb::DrawItem shade;
    shade.kind = zb::DrawItem::Kind::Rect;
    shade.center = {170, 96};
    shade.size = shadeSize;
    shade.color = {0, 0, 0, 0.5f};
    base.items.push_back(shade);
    base.items.push_back(Sprite("btn_ok.svg", {170, 96}, {60, 30}));
    return base;
}

struct Frame {
    const char* what;
    std::function<void(zb::DrawList&)> change;
    bool drawn;
    size_t fromLayer;
    // The change is under a pop-up's dim: the picture keeps the scene as it
    // was when the dim came.
    bool underDim = false;
    // The parts drawn again over the picture before (0: all of it drawn);
    // -1: not looked at.
    int parts = -1;
};

// Each frame's picture, drawn from what changed, is the picture a full
// drawing gives of what is to be seen, and a frame with nothing new to be
// seen draws nothing.
void Play(zb::DrawList list, const std::vector<Frame>& frames) {
    std::string error;
    auto target = zb::sdl::SurfaceTarget::Create(kW, kH, error);
    auto full = zb::sdl::SurfaceTarget::Create(kW, kH, error);
    ASSERT_TRUE(target && full) << error;
    zb::sdl::RendererConfig config{ZB_CONTENT_DIR "/sprites", "", true, ""};
    zb::sdl::SdlRenderer changes(target->renderer(), config), whole(full->renderer(), config);
    zbtest::EngineWorld t;
    zb::DrawList seen = list;
    for (const Frame& f : frames) {
        f.change(list);
        // Under the dim (the shade, item 3) the items stay as they were seen.
        std::vector<zb::DrawItem> under(seen.items.begin(), seen.items.begin() + 3);
        seen = list;
        if (f.underDim) std::copy(under.begin(), under.end(), seen.items.begin());
        EXPECT_EQ(changes.DrawChanges(list, t.log()), f.drawn) << f.what;
        if (f.drawn) {
            EXPECT_EQ(changes.stats().fromLayer, f.fromLayer) << f.what;
            if (f.parts >= 0) {
                EXPECT_EQ(changes.stats().parts, static_cast<size_t>(f.parts)) << f.what;
                EXPECT_EQ(changes.changedParts().size(), static_cast<size_t>(f.parts)) << f.what;
            }
        }
        whole.Draw(seen, t.log());
        EXPECT_TRUE(Pixels(*target) == Pixels(*full)) << f.what;
    }
    EXPECT_EQ(t.log().ErrorCount(), 0);
}

// The layer keeps the items that stayed as they were and that nothing drawn
// anew lies under, once the same items stayed so two frames running.
TEST(DrawChanges, ComposesTheFullPictureFromTheKeptLayer) {
    auto moveTop = [](zb::DrawList& l) { l.items[4].center.y += 3; };
    Play(Base({200, 100}),
         {
             {"the first picture", [](zb::DrawList&) {}, true, 0},
             {"the top item moves: the items under it are kept", moveTop, true, 4},
             {"and again: the rest is kept", moveTop, true, 4},
             {"and on", moveTop, true, 4},
             {"and on", moveTop, true, 4},
             {"and on", moveTop, true, 4},
             {"nothing changed", [](zb::DrawList&) {}, false, 0},
             {"an item under the shade fades", [](zb::DrawList& l) { l.items[1].color.a = 0.5f; },
              true, 0},
             {"the top item grows", [](zb::DrawList& l) { l.items[4].size.x += 4; }, true, 4},
             {"and on", [](zb::DrawList& l) { l.items[4].size.x += 4; }, true, 4},
             {"and on", [](zb::DrawList& l) { l.items[4].size.x += 4; }, true, 4},
             {"and on", [](zb::DrawList& l) { l.items[4].size.x += 4; }, true, 4},
             // the layer stays: the top item, still now, is drawn anew
             {"an item comes on top",
              [](zb::DrawList& l) {
                  l.items.push_back(Sprite("arrow_right.svg", {30, 30}, {30, 30}));
              },
              true, 4},
             {"it turns", [](zb::DrawList& l) { l.items[5].angle = 45; }, true, 4},
             {"it turns on", [](zb::DrawList& l) { l.items[5].angle = 60; }, true, 4},
             {"and on", [](zb::DrawList& l) { l.items[5].angle = 70; }, true, 4},
             {"and on", [](zb::DrawList& l) { l.items[5].angle = 80; }, true, 4},
             {"it goes, the shade deepens",
              [](zb::DrawList& l) {
                  l.items.pop_back();
                  l.items[3].color.a = 0.7f;
              },
              true, 3},
             {"the background changes",
              [](zb::DrawList& l) {
                  l.background = {0.5f, 0.2f, 0.2f, 1};
              },
              true, 0},
         });
}

// An item that pulses under others that do not reach it: the items after it
// are kept in the layer too, and a kept one it comes to lie under is not.
TEST(DrawChanges, KeepsTheItemsAboveAChangeThatDoNotReachIt) {
    auto pulse = [](zb::DrawList& l) { l.items[1].size.x += 2; };
    Play(Base({40, 20}), {
                             {"the first picture", [](zb::DrawList&) {}, true, 0},
                             {"a button pulses", pulse, true, 0},
                             {"and again: everything else is kept", pulse, true, 3},
                             {"and again", pulse, true, 3},
                             {"and again", pulse, true, 3},
                             {"the top item moves over it: still drawn above it",
                              [](zb::DrawList& l) {
                                  l.items[4].center = {100, 80};
                              },
                              true, 3},
                             {"the button moves under the arrow, a kept item",
                              [](zb::DrawList& l) {
                                  l.items[1].center = {250, 120};
                              },
                              true, 0},
                             {"it pulses there: the arrow is drawn anew above it", pulse, true, 3},
                             {"and again", pulse, true, 3},
                         });
}

// Particles that come and go between kept items shift the items after them
// in the list: the kept items are found again and the layer stays, until a
// newcomer lies under one of them.
TEST(DrawChanges, KeepsTheLayerWhileItemsComeAndGoBetweenKeptOnes) {
    auto pulse = [](zb::DrawList& l) { l.items[1].size.x += 2; };
    auto dot = [](zb::Vec2 at) { return Sprite("particle_dot.svg", at, {10, 10}); };
    Play(Base({40, 20}), {
                             {"the first picture", [](zb::DrawList&) {}, true, 0},
                             {"a button pulses", pulse, true, 0},
                             {"and again: the rest is kept", pulse, true, 3},
                             {"a particle comes after it",
                              [&](zb::DrawList& l) {
                                  pulse(l);
                                  l.items.insert(l.items.begin() + 2, dot({300, 30}));
                              },
                              true, 3},
                             {"it drifts",
                              [&](zb::DrawList& l) {
                                  pulse(l);
                                  l.items[2].center.y += 4;
                              },
                              true, 3},
                             {"a second one comes",
                              [&](zb::DrawList& l) {
                                  pulse(l);
                                  l.items.insert(l.items.begin() + 2, dot({20, 170}));
                              },
                              true, 3},
                             {"the first goes",
                              [&](zb::DrawList& l) {
                                  pulse(l);
                                  l.items.erase(l.items.begin() + 3);
                              },
                              true, 3},
                             {"one comes under the arrow, a kept item",
                              [&](zb::DrawList& l) {
                                  pulse(l);
                                  l.items.insert(l.items.begin() + 2, dot({250, 120}));
                              },
                              true, 0},
                             {"a kept item changes as one goes: the items before it are kept",
                              [&](zb::DrawList& l) {
                                  l.items.erase(l.items.begin() + 2);
                                  l.items[3].angle += 10;
                              },
                              true, 2},
                         });
}

// A layer made of the few items before a change is made anew, fuller, once
// the change goes on in the same place and everything else stays.
TEST(DrawChanges, MakesAFullerLayerOnceWhatChangesSettles) {
    zb::DrawList list = Base({40, 20});
    list.items = {list.items[0],
                  Sprite("btn_play.svg", {40, 40}, {30, 30}),
                  Sprite("arrow_left.svg", {150, 150}, {20, 20}),
                  Sprite("arrow_right.svg", {200, 150}, {20, 20}),
                  Sprite("btn_ok.svg", {250, 150}, {20, 20}),
                  Sprite("particle_dot.svg", {300, 150}, {20, 20})};
    auto turn = [](zb::DrawList& l) { l.items[2].angle += 10; };
    Play(list, {
                   {"the first picture", [](zb::DrawList&) {}, true, 0},
                   {"an arrow turns: the items before it are kept", turn, true, 2},
                   {"it turns on: all but the arrow are kept", turn, true, 5},
                   {"and on", turn, true, 5},
               });
}

// Things taking turns to move: a layer that lasts a frame or two costs more
// than it saves, and none is made for a while after one.
TEST(DrawChanges, MakesNoLayerForAWhileAfterOneThatDidNotLast) {
    auto pulse = [](zb::DrawList& l) { l.items[1].size.x += 2; };
    auto turn = [](zb::DrawList& l) { l.items[2].angle += 5; };
    std::vector<Frame> frames = {
        {"the first picture", [](zb::DrawList&) {}, true, 0},
        {"a button pulses", pulse, true, 0},
        {"and again: the rest is kept", pulse, true, 3},
        {"the arrow turns instead", turn, true, 0},
    };
    for (int i = 0; i < 20; ++i)
        frames.push_back({"it turns on: no layer yet", turn, true, 0});
    Play(Base({40, 20}), frames);
}

// Behind a pop-up's dim over the whole view the scene is drawn once: what
// moves under it is not drawn until the dim changes or goes.
TEST(DrawChanges, TheSceneBehindADimIsDrawnOnce) {
    auto moveTop = [](zb::DrawList& l) { l.items[4].center.y += 3; };
    auto fadeUnder = [](zb::DrawList& l) { l.items[1].color.a -= 0.2f; };
    Play(Base({340, 192}),
         {
             {"the pop-up comes", [](zb::DrawList&) {}, true, 4},
             {"the panel moves", moveTop, true, 4},
             {"nothing changed", [](zb::DrawList&) {}, false, 0},
             {"an item under the dim fades", fadeUnder, false, 0, true},
             {"the panel moves over it", moveTop, true, 4, true},
             {"the dim deepens: the scene as it is now",
              [fadeUnder](zb::DrawList& l) {
                  fadeUnder(l);
                  l.items[3].color.a = 0.7f;
              },
              true, 4},
             {"an item comes on top",
              [](zb::DrawList& l) {
                  l.items.push_back(Sprite("arrow_right.svg", {30, 30}, {30, 30}));
              },
              true, 4},
             {"the dim goes", [](zb::DrawList& l) { l.items.erase(l.items.begin() + 3); }, true, 0},
         });
}

// Over a picture made the same way the frame before, only the parts where
// the items drawn anew were and are now are copied from the layer and drawn
// again: the picture is still, pixel for pixel, the full drawing's.
TEST(DrawChanges, DrawsAgainOnlyWhereTheItemsDrawnAnewWereAndAre) {
    auto pulse = [](zb::DrawList& l) { l.items[1].size.x += 2; };
    Play(Base({40, 20}), {
                             {"the first picture", [](zb::DrawList&) {}, true, 0, false, 0},
                             {"a button pulses", pulse, true, 0, false, 0},
                             {"and again: the layer is made, all drawn", pulse, true, 3, false, 0},
                             {"and again: only the button's part", pulse, true, 3, false, 1},
                             {"and shrinks back", [](zb::DrawList& l) { l.items[1].size.x -= 6; },
                              true, 3, false, 1},
                         });
    auto apart = [](zb::DrawList& l) {
        l.items[1].center.x -= 3;
        l.items[2].center.x += 3;
        l.items[2].angle += 5;
    };
    zb::DrawList aside = Base({40, 20});
    aside.items[1].center = {60, 50};
    Play(aside, {
                    {"the first picture", [](zb::DrawList&) {}, true, 0, false, 0},
                    {"two things move far apart", apart, true, 0, false, 0},
                    {"and on: the layer is made", apart, true, 3, false, 0},
                    {"and on: a part for each", apart, true, 3, false, 2},
                    {"and on", apart, true, 3, false, 2},
                    {"one jumps to the other: where it was, and where both are",
                     [](zb::DrawList& l) {
                         l.items[2].center = {70, 60};
                     },
                     true, 3, false, 2},
                    {"they move on together: one part",
                     [](zb::DrawList& l) {
                         l.items[1].center.y += 2;
                         l.items[2].center.y += 2;
                     },
                     true, 3, false, 1},
                    {"a thing over most of the picture comes on top: all of it",
                     [](zb::DrawList& l) {
                         l.items.push_back(Sprite("particle_dot.svg", {170, 96}, {330, 180}));
                     },
                     true, 3, false, 0},
                    {"it goes: all of it again, the layer as it was",
                     [](zb::DrawList& l) { l.items.pop_back(); }, true, 3, false, 0},
                    {"the two move on: one part", apart, true, 3, false, 1},
                });
    auto overKept = [](zb::DrawList& l) {
        l.items[4].center.x -= 10;
        l.items[4].center.y -= 3;
    };
    Play(Base({40, 20}), {
                             {"the first picture", [](zb::DrawList&) {}, true, 0, false, 0},
                             {"the top item moves", overKept, true, 4, false, 0},
                             {"towards a kept button", overKept, true, 4, false, 1},
                             {"over it", overKept, true, 4, false, 1},
                             {"over it", overKept, true, 4, false, 1},
                             {"over it", overKept, true, 4, false, 1},
                             {"past it", overKept, true, 4, false, 1},
                         });
}

// A pop-up's panel sliding out over the edge of a letterboxed view, behind
// its dim: the part reaches into the bars, restored from the layer, and the
// panel is cut at the view's edge as in a full drawing.
TEST(DrawChanges, APanelLeavingTheViewIsCutAtItsEdge) {
    zb::DrawList list = Base({340, 192});
    list.viewport = {30, 0, 280, 192};
    list.background = {0.2f, 0.4f, 0.6f, 1};
    auto slide = [](zb::DrawList& l) { l.items[4].center.x += 25; };
    Play(list, {
                   {"the pop-up comes", [](zb::DrawList&) {}, true, 4, false, 0},
                   {"its panel slides", slide, true, 4, false, 1},
                   {"to the view's edge", slide, true, 4, false, 1},
                   {"over it", slide, true, 4, false, 1},
                   {"out of the view", slide, true, 4, false, 1},
                   {"out of the window", slide, true, 4, false, 1},
               });
}

// Grows a little at every press: a tap changes the picture.
class TapGrows : public zb::Component {
public:
    void OnPointerDown() override {
        zb::Vec3 s = object().localScale();
        object().SetLocalScale({s.x * 1.1f, s.y * 1.1f, 1});
    }
};

void TestTypes(zb::Registry& r) {
    zb::RegisterEngineTypes(r);
    r.Add<TapGrows>("TapGrows");
}

// The window's loop as the game runs it: events, the frame, a present only
// when the renderer drew.
struct WindowLoop {
    zb::sdl::Window& window;
    zb::sdl::SdlRenderer& renderer;
    zb::World& world;
    zb::sdl::PointerMap pointer;

    int Frames(int n) {
        int presents = 0;
        for (int i = 0; i < n; ++i) {
            int w = 0, h = 0;
            window.DrawableSize(w, h);
            world.screen().width = w;
            world.screen().height = h;
            pointer.SetGeometry(window.PixelsPerPoint(), world.mainCamera()->Viewport());
            window.Poll(pointer, [this](const zb::InputEvent& e) { world.input().Push(e); });
            if (window.TakeRedraw()) renderer.Invalidate();
            world.Step(1.0 / 60);
            if (renderer.drew()) {
                window.Present(renderer.changedParts());
                ++presents;
            }
        }
        return presents;
    }
};

void PushMouse(Uint32 type, zb::Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

// The window's pixels as 0xRRGGBB.
std::vector<uint32_t> WindowPixels(const zb::sdl::Window& window) {
    SDL_Surface* s = SDL_GetWindowSurface(SDL_RenderGetWindow(window.renderer()));
    std::vector<uint32_t> p;
    if (!s) return p;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            p.push_back(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                          y * s->pitch)[x] &
                        0xffffff);
    return p;
}

// The game's window: the software renderer draws into the window's own
// surface, which keeps its pixels from one present to the next, so that a
// frame sent in parts shows what a full drawing shows. After a resize the
// surface is a new one: the next frame is drawn and sent whole.
TEST(DrawChanges, AWindowSentInPartsShowsTheFullPicture) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        std::string error;
        auto parts = zb::sdl::Window::Open({"parts", kW, kH, false, false}, error);
        auto whole = zb::sdl::Window::Open({"whole", kW, kH, false, false}, error);
        ASSERT_TRUE(parts && whole) << error;
        zb::sdl::RendererConfig config{ZB_CONTENT_DIR "/sprites", "", true, ""};
        zb::sdl::SdlRenderer changes(parts->renderer(), config), full(whole->renderer(), config);
        zbtest::EngineWorld t;
        zb::DrawList list = Base({40, 20});
        list.items[1].center = {60, 50};
        // A pulse and a turning arrow, far apart.
        auto frame = [&](const char* what) {
            list.items[1].size.x += 2;
            list.items[2].angle += 7;
            EXPECT_TRUE(changes.DrawChanges(list, t.log())) << what;
            const size_t sent = changes.changedParts().size();
            parts->Present(changes.changedParts());
            full.Draw(list, t.log());
            whole->Present();
            EXPECT_TRUE(WindowPixels(*parts) == WindowPixels(*whole)) << what;
            return sent;
        };
        zb::sdl::PointerMap pointer;
        auto poll = [&] {
            parts->Poll(pointer, [](const zb::InputEvent&) {});
            whole->Poll(pointer, [](const zb::InputEvent&) {});
            if (parts->TakeRedraw()) changes.Invalidate();
        };
        poll();
        size_t sent = 0;
        for (int i = 0; i < 6; ++i)
            sent = frame("a pulse and a turn");
        EXPECT_EQ(sent, 2u) << "by now in two parts";
        for (SDL_Renderer* r : {parts->renderer(), whole->renderer()})
            SDL_SetWindowSize(SDL_RenderGetWindow(r), kW + 40, kH + 20);
        poll();
        EXPECT_EQ(frame("after a resize"), 0u) << "the whole new surface";
        for (int i = 0; i < 6; ++i)
            sent = frame("a pulse and a turn, resized");
        EXPECT_EQ(sent, 2u);
        EXPECT_EQ(t.log().ErrorCount(), 0);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DrawChanges, AStillWindowPresentsNothingUntilATapAResizeOrAnExpose) {
    // The dummy driver: a framebuffer with no GL stack behind it (the
    // offscreen one loads EGL, whose libraries leak at exit and are unloaded
    // before the leak checker can name them).
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        std::string error;
        auto window = zb::sdl::Window::Open({"still", kW * 2, kH * 2, false, false}, error);
        ASSERT_TRUE(window) << error;
        zb::sdl::RendererConfig config{ZB_CONTENT_DIR "/sprites", "", true, ""};
        config.onlyChanges = true;
        zb::sdl::SdlRenderer renderer(window->renderer(), config);
        zbtest::EngineWorld t({}, &TestTypes);
        zb::Object& bg = t.w().CreateObject("bg");
        bg.AddComponent<zb::SpriteRenderer>().sprite = "bg_menu.svg";
        bg.GetComponent<zb::SpriteRenderer>()->size = {17.7f, 10};
        zb::Object& button = t.w().CreateObject("button");
        auto& sprite = button.AddComponent<zb::SpriteRenderer>();
        sprite.sprite = "btn_play.svg";
        sprite.size = {3, 1.5f};
        sprite.sortingOrder = 1;
        button.AddComponent<zb::BoxCollider2D>().size = {3, 1.5f};
        button.AddComponent<TapGrows>();
        t.w().tweens().Move(button, {0, 1, 0}, 0.5f);
        t.w().SetRenderer(&renderer);
        WindowLoop loop{*window, renderer, t.w(), {}};

        EXPECT_GT(loop.Frames(30), 20) << "the move is drawn frame by frame";
        // The move ended by frame 30 (and the raster scale settled).
        loop.Frames(15);
        EXPECT_EQ(loop.Frames(60), 0) << "a second with nothing changed";

        const zb::Vec2 at = t.ScreenOf({0, 1, 0});
        PushMouse(SDL_MOUSEBUTTONDOWN, at);
        PushMouse(SDL_MOUSEBUTTONUP, at);
        EXPECT_EQ(loop.Frames(3), 1) << "a tap that changed the picture";
        EXPECT_EQ(loop.Frames(60), 0);

        SDL_SetWindowSize(SDL_RenderGetWindow(window->renderer()), kW * 3, kH * 3);
        EXPECT_GE(loop.Frames(20), 1) << "a resize";
        EXPECT_EQ(loop.Frames(60), 0);

        SDL_Event expose{};
        expose.type = SDL_WINDOWEVENT;
        expose.window.event = SDL_WINDOWEVENT_EXPOSED;
        expose.window.windowID = SDL_GetWindowID(SDL_RenderGetWindow(window->renderer()));
        SDL_PushEvent(&expose);
        EXPECT_EQ(loop.Frames(3), 1) << "an expose";
        EXPECT_EQ(loop.Frames(60), 0);
        EXPECT_EQ(t.log().ErrorCount(), 0);
        t.w().SetRenderer(nullptr);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
