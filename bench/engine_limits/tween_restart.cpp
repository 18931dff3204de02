// The tween step of 10,000 float tweens that end and start again, as a
// pulse or a blink does: each fades its sprite over a tenth of a second and,
// when it ends, its completion starts the fade back. Against a plain
// struct-of-arrays loop that does the same arithmetic, swaps its ends and
// starts again. Goal: at most twice the loop.
#include "tween_figure.h"

#include "platform/tween/tweens.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace zbbench {

namespace {

constexpr int kTweens = 10000;
constexpr int kSteps = 60; // every tween ends and starts again ten times
constexpr double kStep = 1.0 / 60;
constexpr float kDuration = 0.1f;

struct Loop {
    std::vector<float*> target;
    std::vector<float> from, to;
    std::vector<double> elapsed;

    void Step(double dt) {
        const size_t n = target.size();
        for (size_t i = 0; i < n; ++i) {
            elapsed[i] += dt;
            float p = static_cast<float>((elapsed[i] + 1e-6) / kDuration);
            float e = p <= 0 ? 0 : p >= 1 ? 1 : p * (2 - p);
            *target[i] = e >= 1 ? to[i] : from[i] + (to[i] - from[i]) * e;
            if (e >= 1) {
                std::swap(from[i], to[i]);
                elapsed[i] = 0;
            }
        }
    }
};

// Fades `s` to `alpha`, and back when it gets there, for ever.
void Pulse(zb::World& world, zb::SpriteRenderer& s, float alpha) {
    world.tweens().Fade(s, alpha, kDuration).OnComplete([&world, &s, alpha] {
        Pulse(world, s, 1 - alpha);
    });
}

void Measure(Meter& m) {
    TweenWorld t(kTweens);
    zb::World& world = t.world;
    const std::vector<zb::SpriteRenderer*>& sprites = t.sprites;
    for (zb::SpriteRenderer* s : sprites)
        Pulse(world, *s, 0);
    for (int i = 0; i < 12; ++i) // every tween started, ended and started again
        world.tweens().Update(kStep);
    m.Region("engine", kSteps, 5, [&] { world.tweens().Update(kStep); });

    Loop loop;
    for (zb::SpriteRenderer* s : sprites) {
        loop.target.push_back(&s->color.a);
        loop.from.push_back(1);
        loop.to.push_back(0);
        loop.elapsed.push_back(kStep);
    }
    m.Region("loop", kSteps, 5, [&] { loop.Step(kStep); });
    m.Note("live", static_cast<double>(world.tweens().active()));
}

std::string Report(const Meter& m) {
    return TweenReport(m, "float tweens that end and start again every 0.1 s", kTweens);
}

} // namespace

extern const Figure kTweenRestart{"tween-restart", true, &Measure, &Report};

} // namespace zbbench
