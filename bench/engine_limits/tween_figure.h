#pragma once
// What the two tween figures share: a world of sprites to fade, and the
// report of the engine's step against the plain loop's.
#include "figure.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"
#include "platform/engine_types.h"
#include "platform/render/sprite_renderer.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace zbbench {

// `count` sprites in a world of the engine's own types alone.
struct TweenWorld {
    zb::Registry registry;
    zb::World world;
    std::vector<zb::SpriteRenderer*> sprites;

    explicit TweenWorld(int count) : world(Config(registry)) {
        for (int i = 0; i < count; ++i)
            sprites.push_back(&world.CreateObject("sprite").AddComponent<zb::SpriteRenderer>());
    }

private:
    static zb::WorldConfig Config(zb::Registry& registry) {
        zb::RegisterEngineTypes(registry);
        zb::WorldConfig config;
        config.registry = &registry;
        return config;
    }
};

// "tween step, N <what>: ..." from the regions "engine" and "loop" and the
// note "live"; instructions where callgrind counted them, else times.
inline std::string TweenReport(const Meter& m, const char* what, int tweens) {
    char line[512];
    const std::string live = Grouped(m.NoteOf("live"));
    auto engine = m.Instructions("engine"), loop = m.Instructions("loop");
    double te = m.Seconds("engine") / tweens * 1e9, tl = m.Seconds("loop") / tweens * 1e9;
    if (engine && loop) {
        double ratio = *engine / *loop;
        std::snprintf(line, sizeof line,
                      "tween step, %s %s: %.1f instructions a tween, %.2fx the struct-of-arrays "
                      "loop (%.1f) [time %.2f ns vs %.2f ns, %.2fx]; goal <= 2x: %s",
                      live.c_str(), what, *engine / tweens, ratio, *loop / tweens, te, tl, te / tl,
                      Verdict(ratio <= 2));
    } else {
        std::snprintf(line, sizeof line,
                      "tween step, %s %s: %.2f ns a tween, %.2fx the struct-of-arrays loop "
                      "(%.2f ns); goal <= 2x: %s",
                      live.c_str(), what, te, te / tl, tl, Verdict(te <= 2 * tl));
    }
    return line;
}

} // namespace zbbench
