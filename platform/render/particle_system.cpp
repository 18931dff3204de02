#include "platform/render/particle_system.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/services/random.h"

#include <cmath>

namespace zb {

void ParticleSystem::Play() {
    // A play on a playing emitter keeps it going: callers that ask for the
    // effect every frame (the brush in the mouth) would otherwise restart it
    // before its first particle is due. Only a stopped one starts afresh.
    if (playing_) return;
    playing_ = true;
    elapsed_ = 0;
    emitted_ = 0;
}

// Ends emission only; particles already alive finish their life, whereas OnDisable removes them at
// once.
void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    for (auto& p : particles_)
        p.alive = false;
}

void ParticleSystem::AdvanceVisual(double dt) {
    if (world().renderer()) {
        Simulate(dt, world().visualRandom());
    } else if (playing_ && !loop) {
        // Headless: only the playing state is kept.
        elapsed_ += static_cast<float>(dt);
        if (elapsed_ >= duration) playing_ = false;
    }
}

void ParticleSystem::Simulate(double dtd, Random& random) {
    float dt = static_cast<float>(dtd);
    if (playing_) {
        elapsed_ += dt;
        if (!loop && elapsed_ >= duration) playing_ = false;
        // Fractions carry over between steps: a rate of 20 at 0.016 seconds adds 0.32, so the
        // first particle appears on the fourth step.
        emitted_ += rate * dt;
        Vec3 origin = object().position();
        while (emitted_ >= 1 && playing_) {
            emitted_ -= 1;
            // Takes the first free slot; with the pool full, this particle is dropped.
            for (auto& p : particles_) {
                if (p.alive) continue;
                float angle = (90 + random.Range(-spread / 2, spread / 2)) * kDegToRad;
                float v = speed * random.Range(0.5f, 1.0f);
                p = {origin,
                     {std::cos(angle) * v, std::sin(angle) * v, 0},
                     0,
                     lifetime * random.Range(0.6f, 1.0f),
                     true};
                break;
            }
        }
    }
    for (auto& p : particles_) {
        if (!p.alive) continue;
        p.age += dt;
        if (p.age >= p.life) {
            p.alive = false;
            continue;
        }
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
}

} // namespace zb
