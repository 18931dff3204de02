#pragma once
// A small particle emitter. Play, Stop and isPlaying are what gameplay reads;
// the particles themselves are simulated only when something draws them.
#include "platform/core/component.h"
#include "platform/core/math.h"

#include <array>
#include <string>

namespace zb {

class Random;

class ParticleSystem : public Component {
public:
    std::string sprite = "particle_dot.svg";
    Color color{};
    bool playOnAwake = false; // also replays each time the object is shown
    bool loop = true;
    float duration = 1; // seconds of emission when not looping
    float rate = 20;    // particles per second
    float lifetime = 1; // seconds
    float speed = 2;    // world units per second
    float spread = 180; // degrees around straight up
    float gravity = 0;  // world units per second squared, downwards
    float size = 0.3f;  // world units
    int sortingOrder = 100;

    // Starts a stopped emitter afresh; a playing one goes on as it is.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    void OnEnable() override;
    void OnDisable() override;
    void AdvanceVisual(double dt) override;

    struct Particle {
        Vec3 position, velocity;
        float age = 0, life = 0;
        bool alive = false;
    };
    static constexpr size_t kMaxParticles = 128;
    const std::array<Particle, kMaxParticles>& particles() const { return particles_; }
    // Advances emission and particles (only called when particles are drawn).
    void Simulate(double dt, Random& random);

private:
    bool playing_ = false;
    float emitted_ = 0, elapsed_ = 0;
    std::array<Particle, kMaxParticles> particles_{};
};

} // namespace zb
