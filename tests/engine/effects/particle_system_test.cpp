// Particle systems: emission, Play/Stop/Clear, Simulate with children on frozen time, and
// determinism from the engine's random seed.
#include "engine/effects/particle_system.h"

#include <gtest/gtest.h>

#include "engine/component_api.h"

namespace korvel {
namespace {

class ParticleSystemTest : public ::testing::Test {
  protected:
    ~ParticleSystemTest() override { Time::SetTimeScale(1); }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine.Frame(dt);
    }
    Engine engine;
};

TEST_F(ParticleSystemTest, SimulateMovesTheSystemAndItsChildrenWhileTimeIsFrozen) {
    SceneObject& effect = engine.scene().CreateObject("Effect");
    ParticleSystem& a = effect.AddComponent<ParticleSystem>();
    SceneObject& child = engine.scene().CreateObject("Smoke", &effect);
    ParticleSystem& b = child.AddComponent<ParticleSystem>();
    b.emissionRate = 20;
    ParticleSystem& c =
        engine.scene().CreateObject("Embers", &child).AddComponent<ParticleSystem>();
    c.emissionRate = 30;

    Time::SetTimeScale(0);
    Frames(10);  // the engine moves nothing
    EXPECT_EQ(a.particleCount() + b.particleCount() + c.particleCount(), 0);

    // What ParticleNoTimeScale does each frame: unscaled time, with children, no restart.
    for (int i = 0; i < 10; ++i) a.Simulate(0.1f, true, false);
    EXPECT_EQ(a.particleCount(), 10);
    EXPECT_EQ(b.particleCount(), 20);
    EXPECT_EQ(c.particleCount(), 30);
    EXPECT_NEAR(a.time(), 1, 1e-4f);

    a.Simulate(0.5f, false, true);  // restart, this one only
    EXPECT_EQ(a.particleCount(), 5);
    EXPECT_EQ(b.particleCount(), 20);
    a.Simulate(std::numeric_limits<float>::quiet_NaN(), true, false);  // bad steps count as nothing
    a.Simulate(-5, true, false);
    EXPECT_EQ(a.particleCount(), 5);
    EXPECT_EQ(c.particleCount(), 30);
}

TEST_F(ParticleSystemTest, StopLetsParticlesDieAndPlayStartsAFinishedCycleOver) {
    ParticleSystem& ps = engine.scene().CreateObject("Burst").AddComponent<ParticleSystem>();
    ps.looping = false;
    ps.duration = 0.5f;
    ps.startLifetime = 1;
    Frames(5);
    EXPECT_EQ(ps.particleCount(), 5);
    Frames(5);  // the cycle is over; the last ones still fly
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 5);
    Frames(6);
    EXPECT_EQ(ps.particleCount(), 0);

    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    Frames(3);
    EXPECT_EQ(ps.particleCount(), 3);
    ps.Stop();
    Frames(3);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 3);  // alive ones fly on
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);

    // The budget holds, and an absurd rate is capped by it at once rather than looped through.
    ps.maxParticles = 3;
    ps.emissionRate = 1e9f;
    ps.Simulate(1, false, true);
    EXPECT_EQ(ps.particleCount(), 3);
}

TEST_F(ParticleSystemTest, TheEngineSeedDecidesTheParticles) {
    auto directions = [this](std::uint64_t engineSeed, std::uint32_t ownSeed) {
        Random::Seed(engineSeed);
        ParticleSystem& ps = engine.scene().CreateObject("Spray").AddComponent<ParticleSystem>();
        ps.seed = ownSeed;
        ps.Simulate(1, false, true);
        std::vector<Vector3> v;
        for (const Particle& p : ps.particles()) v.push_back(p.velocity);
        return v;
    };
    const std::vector<Vector3> first = directions(7, 0);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(directions(7, 0), first);
    EXPECT_NE(directions(8, 0), first);
    EXPECT_EQ(directions(8, 42), directions(9, 42));  // its own seed wins over the engine's

    // A restart replays the same sequence.
    ParticleSystem& ps = engine.scene().CreateObject("Again").AddComponent<ParticleSystem>();
    ps.Simulate(1, false, true);
    const std::vector<Particle> before = ps.particles();
    ps.Simulate(1, false, true);
    ASSERT_EQ(ps.particles().size(), before.size());
    EXPECT_EQ(ps.particles().back().velocity, before.back().velocity);
}

}  // namespace
}  // namespace korvel
