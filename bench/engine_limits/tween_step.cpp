// The tween step of 10,000 live float tweens (sprite fades, the default
// out-quadratic ease) against a plain struct-of-arrays loop that does the
// same arithmetic and writes the same sprites. Goal: at most twice the loop.
#include "tween_figure.h"

#include "platform/tween/tweens.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace zbbench {

namespace {

// Both sides handle this many tweens a step, and Report divides by it to get a figure for one
// tween.
constexpr int kTweens = 10000;
constexpr int kSteps = 50;
constexpr double kStep = 1.0 / 60;

// What a tween engine has to do for each live float tween, and nothing more.
struct Loop {
    // Parallel arrays: index i is the same tween in each of them, so they must all have the length
    // of `target`, which Step loops over. The targets are borrowed pointers.
    std::vector<float*> target;
    std::vector<float> from, to, duration, delay;
    std::vector<double> elapsed;

    void Step(double dt) {
        const size_t n = target.size();
        for (size_t i = 0; i < n; ++i) {
            elapsed[i] += dt;
            float p = static_cast<float>((elapsed[i] - delay[i] + 1e-6) / duration[i]);
            // Halfway through, p = 0.5 gives e = 0.75, so a fade from 1 to 0 has reached 0.25. At
            // the end `to` is written as it is, free of rounding from the interpolation.
            float e = p <= 0 ? 0 : p >= 1 ? 1 : p * (2 - p);
            *target[i] = e >= 1 ? to[i] : from[i] + (to[i] - from[i]) * e;
        }
    }
};

void Measure(Meter& m) {
    TweenWorld t(kTweens);
    zb::World& world = t.world;
    const std::vector<zb::SpriteRenderer*>& sprites = t.sprites;
    for (zb::SpriteRenderer* s : sprites)
        world.tweens().Fade(*s, 0, 1e6f);
    world.tweens().Update(kStep); // every tween starts
    m.Region("engine", kSteps, 5, [&] { world.tweens().Update(kStep); });

    Loop loop;
    for (zb::SpriteRenderer* s : sprites) {
        loop.target.push_back(&s->color.a);
        loop.from.push_back(1);
        loop.to.push_back(0);
        loop.duration.push_back(1e6f);
        loop.delay.push_back(0);
        loop.elapsed.push_back(kStep);
    }
    m.Region("loop", kSteps, 5, [&] { loop.Step(kStep); });
    m.Note("live", static_cast<double>(world.tweens().active()));
}

std::string Report(const Meter& m) {
    return TweenReport(m, "live float tweens (quad-out)", kTweens);
}

} // namespace

extern const Figure kTweenStep{"tween-step", true, &Measure, &Report};

} // namespace zbbench
