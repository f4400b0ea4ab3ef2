#include "engine/effects/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_object.h"

namespace korvel {

namespace {
// One long step is cut into pieces of this size so fast particles follow gravity's curve.
constexpr float kMaxStep = 0.05f;
}  // namespace

void ParticleSystem::OnCreate() {
    Seed();
    if (playOnCreate) playing_ = true;
}

void ParticleSystem::Seed() {
    if (seedUsed_ == 0)
        seedUsed_ =
            seed ? seed
                 : static_cast<std::uint32_t>(Random::Range(1, std::numeric_limits<int>::max()));
    rng_ = seedUsed_;  // xorshift needs a non-zero state; both sources give one
}

void ParticleSystem::EveryFrame() {
    if (playing_ || !particles_.empty()) Advance(Time::frameTime());
}

void ParticleSystem::Play() {
    if (seedUsed_ == 0) Seed();
    if (!playing_ && time_ >= duration) time_ = 0;
    playing_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) seconds = 0;
    if (restart) {
        particles_.clear();
        time_ = 0;
        emitDebt_ = 0;
        seedUsed_ = seed ? 0 : seedUsed_;  // a changed seed field takes effect on restart
        Seed();
    }
    Play();
    Advance(seconds);
    if (!withChildren || !objectOrNull()) return;
    for (SceneObject* child : object().children())
        for (ParticleSystem* p : child->GetComponents<ParticleSystem>())
            p->Simulate(seconds, true, restart);
}

void ParticleSystem::Advance(float seconds) {
    if (!(seconds > 0)) return;
    while (seconds > 0) {
        const float dt = std::min(seconds, kMaxStep);
        seconds -= dt;
        for (Particle& p : particles_) {
            p.velocity += gravity * dt;
            p.position += p.velocity * dt;
            p.age += dt;
        }
        std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
        if (!playing_) continue;
        time_ += dt;
        emitDebt_ += std::max(emissionRate, 0.0f) * dt;
        // A hair under 1 counts as 1: rates that add up in float steps (10/s x 0.05 s) must
        // not lose a particle to rounding.
        while (emitDebt_ >= 1 - 1e-4f) {
            if (particleCount() >= maxParticles) {  // full: what is owed now is not kept
                emitDebt_ = 0;
                break;
            }
            emitDebt_ -= 1;
            Emit();
        }
        if (time_ >= duration) {
            if (looping && duration > 0) {
                time_ = std::fmod(time_, duration);
            } else {
                time_ = std::max(duration, 0.0f);
                playing_ = false;
            }
        }
    }
}

void ParticleSystem::Emit() {
    // A direction inside the cone: a random turn about the up axis and a random tilt off it.
    const float tilt = coneAngle * NextRandom();
    const float turn = 360 * NextRandom();
    const Quaternion local = Quaternion::Euler(0, turn, 0) * Quaternion::Euler(tilt, 0, 0);
    const Vector3 direction = local * Vector3::Up();
    Particle p;
    p.position = objectOrNull() ? placement().position() : Vector3{};
    p.velocity = (objectOrNull() ? placement().rotation() * direction : direction) * startSpeed;
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
}

float ParticleSystem::NextRandom() {
    // xorshift32: small, fast and the same on every platform.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Describe(Fields<ParticleSystem>& f) {
    f.Field("duration", &ParticleSystem::duration).Field("looping", &ParticleSystem::looping);
    f.Field("playOnCreate", &ParticleSystem::playOnCreate)
        .Field("emissionRate", &ParticleSystem::emissionRate);
    f.Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed);
    f.Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor);
    f.Field("coneAngle", &ParticleSystem::coneAngle).Field("gravity", &ParticleSystem::gravity);
    f.Field("maxParticles", &ParticleSystem::maxParticles)
        .Range(0, 100000)
        .Field("seed", &ParticleSystem::seed);
    f.Operation("Play", &ParticleSystem::Play).Operation("Stop", &ParticleSystem::Stop);
    f.Operation("Clear", &ParticleSystem::Clear);
}

}  // namespace korvel
