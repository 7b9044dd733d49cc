/*
 * Runs a particle effect on a real engine at 60 ticks a second and checks the particles it yields
 * at chosen moments. Ticking moves the effect's time on, and Build then works out the particles
 * for that moment around a given origin and replaces what the output vector held. Nothing moves
 * between two Builds without ticks, so time has to be advanced before results are compared.
 */
#include "app/desktop/ParticleSwarm.hpp"

#include <gtest/gtest.h>

#include "engine/object/Engine.hpp"
#include "engine/render/ParticleEffect.hpp"

namespace bw::test {
namespace {

class ParticleSwarmTest : public ::testing::Test {
protected:
    Engine engine;
    ParticleEffect& effect = engine.CreateGameObject("sparks").AddComponent<ParticleEffect>();
    std::vector<ParticleSwarm::Particle> out;

    // Adding a half before the cast rounds to the nearest tick: 0.25 s is 15 ticks and 0.55 s is
    // 33.
    void Advance(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.Tick(1.0 / 60);
    }
};

TEST_F(ParticleSwarmTest, ABurstSpreadsUpAndOutThenIsGone) {
    effect.duration = 1.0f;
    effect.maxParticles = 12;
    ParticleSwarm::Build(effect, {0, 0, 0}, out);
    EXPECT_TRUE(out.empty()) << "not playing yet";

    effect.Play();
    Advance(0.25);
    ParticleSwarm::Build(effect, {5, 0, 0}, out);
    ASSERT_EQ(out.size(), 12u);
    for (const auto& p : out) {
        EXPECT_GE(p.position.y, 0.0f) << "never below the origin's floor";
        EXPECT_NEAR(p.position.x, 5.0f, effect.startSpeed * 0.25f + 1e-4f);
        EXPECT_LT(p.size, effect.startSize);
        // Alpha falls evenly with age: a quarter of the 1 s duration leaves 0.75.
        EXPECT_NEAR(p.alpha, 0.75f, 0.02f);
    }
    const std::vector<ParticleSwarm::Particle> first = out;
    Advance(0.5);
    ParticleSwarm::Build(effect, {5, 0, 0}, out);
    EXPECT_LT(out[0].alpha, first[0].alpha);
    EXPECT_LT(out[0].size, first[0].size);
    // The total is now 1.25 s, past the 1 s duration.
    Advance(0.5);
    ParticleSwarm::Build(effect, {5, 0, 0}, out);
    EXPECT_TRUE(out.empty());

    // Playing again throws the particles in other directions.
    effect.Play();
    Advance(0.25);
    ParticleSwarm::Build(effect, {5, 0, 0}, out);
    ASSERT_EQ(out.size(), 12u);
    EXPECT_NE(out[0].position, first[0].position);
}

TEST_F(ParticleSwarmTest, ALoopStartsItsParticlesOverTheDurationAndKeepsThemComing) {
    effect.duration = 1.0f;
    effect.loop = true;
    effect.maxParticles = 10;
    effect.Play();
    // Ten particles over 1 s start 0.1 s apart, so 0.55 s lies midway between two starts and
    // rounding cannot change the count.
    Advance(0.55);
    ParticleSwarm::Build(effect, {0, 0, 0}, out);
    EXPECT_EQ(out.size(), 6u) << "particles 0..5 have started by half time";
    Advance(3.0);
    ParticleSwarm::Build(effect, {0, 0, 0}, out);
    EXPECT_EQ(out.size(), 10u);
    effect.Stop();
    ParticleSwarm::Build(effect, {0, 0, 0}, out);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace bw::test
