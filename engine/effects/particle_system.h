// ParticleSystem: emits particles from its object's position at `emissionRate` per second for
// `duration` seconds (again and again when looping), each flying off at `startSpeed` in a
// random direction inside a cone about the object's up axis, pulled by `gravity`, living
// `startLifetime` seconds. It advances by the frame time while playing, so it stands still
// while the time scale is 0; Simulate advances it by any time step (ParticleNoTimeScale keeps
// effects moving that way on frozen screens). Its random sequence is its own, seeded from
// `seed` or, when that is 0, by one draw from the engine's Random when it is created: a run
// with the same engine seed gives the same particles, and particles never shift the game's
// own random numbers afterwards. A ParticleRenderer on the same object draws the particles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"
#include "engine/scene/component.h"
#include "engine/scene/fields.h"

namespace korvel {

struct Particle {
    Vector3 position;  // world
    Vector3 velocity;  // m/s, world
    float age = 0;     // seconds
    float lifetime = 1;
};

class ParticleSystem : public Component {
  public:
    float duration = 5;  // seconds of one emission cycle
    bool looping = true;
    bool playOnCreate = true;
    float emissionRate = 10;  // particles per second
    float startLifetime = 2;  // seconds
    float startSpeed = 2;     // m/s
    float startSize = 0.2f;   // metres
    Color startColor = Color::White();
    float coneAngle = 25;      // degrees about the object's up axis
    Vector3 gravity{0, 0, 0};  // m/s^2
    int maxParticles = 500;
    std::uint32_t seed = 0;  // 0: drawn from the engine's Random

    void OnCreate() override;
    void EveryFrame() override;

    // Advances by `seconds` (>= 0; anything else counts as 0); the particle systems of the
    // children too when withChildren; from the start (no particles, time 0, the first random
    // sequence again) when restart. A system that is not playing starts playing.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);
    // Starts emitting; a finished cycle starts over.
    void Play();
    // Stops emitting; the particles alive fly on until they die.
    void Stop();
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    static void Describe(Fields<ParticleSystem>& f);

  private:
    void Seed();
    void Advance(float seconds);
    void Emit();
    float NextRandom();  // [0, 1)

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitDebt_ = 0;          // particles owed to the emission rate
    std::uint32_t seedUsed_ = 0;  // 0 until seeded
    std::uint32_t rng_ = 1;
};

}  // namespace korvel
