/*
 * Computes the particles of a burst at chosen ages and checks their number, paths, colours and
 * fading. The tests rely on particles being a function of the burst's values and its age: no state
 * is carried from one call to the next, so ages can be asked for in any order and results compared
 * index by index.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/render/ParticleBurst.h"

namespace tt::test {
namespace {

// Takes the burst by value, so setting the age leaves the caller's burst as it was.
std::vector<Particle> At(RenderParticles burst, float age) {
    burst.age = age;
    std::vector<Particle> particles;
    ComputeParticles(burst, particles);
    return particles;
}

RenderParticles Burst() {
    RenderParticles burst;
    burst.origin = {1, 2, 3};
    burst.count = 30;
    burst.speed = 4.0f;
    burst.lifetime = 1.0f;
    burst.color = {0.2f, 0.4f, 0.6f, 0.8f};
    burst.seed = 42;
    return burst;
}

TEST(ParticleBurstTest, DebrisComesOnTopAndLeavesTheParticlesAsTheyWere) {
    RenderParticles burst = Burst();
    const std::vector<Particle> plain = At(burst, 0.3f);
    burst.debrisCount = 5;
    const std::vector<Particle> withDebris = At(burst, 0.3f);
    ASSERT_EQ(withDebris.size(), plain.size() + 5);
    // Compares exactly, not within a tolerance: debris must be appended after the particles and
    // must not disturb the random values that the particles are made from.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        EXPECT_TRUE(withDebris[i].position.IsIdentical(plain[i].position));
    }
    for (std::size_t i = plain.size(); i < withDebris.size(); ++i) {
        EXPECT_LT(withDebris[i].color.r, 0.3f) << "dark pieces";
        // The factors multiply to about 1.109, so each piece of debris must be larger than the
        // burst's own particle size.
        EXPECT_GT(withDebris[i].size, burst.size * 0.7f * 1.8f * 0.88f - 1e-4f) << "heavier than a particle";
    }
}

TEST(ParticleBurstTest, SameSeedAndAgeGiveTheSameParticlesOtherSeedsOthers) {
    RenderParticles burst = Burst();
    const std::vector<Particle> first = At(burst, 0.3f);
    const std::vector<Particle> again = At(burst, 0.3f);
    ASSERT_EQ(first.size(), 30u);
    ASSERT_EQ(again.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(first[i].position.IsIdentical(again[i].position));
    }
    burst.seed = 43;
    // One particle is enough to tell the seeds apart; the count stays the same.
    EXPECT_FALSE(At(burst, 0.3f)[0].position == first[0].position);
}

TEST(ParticleBurstTest, ParticlesStartAtTheOriginAndFlyBallistically) {
    const RenderParticles burst = Burst();
    for (const Particle& p : At(burst, 0.0f)) {
        EXPECT_TRUE(p.position == burst.origin);
        // At age 0 nothing has faded, so the alpha is the burst's own.
        EXPECT_FLOAT_EQ(p.color.a, 0.8f);
    }
    // Take gravity's share away and what remains grows linearly with age at 0.5 to 1 x speed.
    const float t = 0.2f;
    const std::vector<Particle> early = At(burst, t);
    const std::vector<Particle> late = At(burst, 2 * t);
    for (std::size_t i = 0; i < early.size(); ++i) {
        // Position is origin + velocity x t + gravity x t² / 2, so subtracting the first and last
        // terms leaves the straight flight. At twice the age the gravity term is four times as
        // large, hence the 4 below.
        const Vec3 flightEarly = early[i].position - burst.origin - burst.gravity * (0.5f * t * t);
        const Vec3 flightLate = late[i].position - burst.origin - burst.gravity * (0.5f * 4 * t * t);
        EXPECT_LT((flightLate - flightEarly * 2.0f).Magnitude(), 1e-4f);
        const float speed = flightEarly.Magnitude() / t;
        // With a speed of 4, each particle must leave at between 2 and 4 units a second.
        EXPECT_GE(speed, 0.5f * burst.speed - 1e-3f);
        EXPECT_LE(speed, burst.speed + 1e-3f);
        EXPECT_GT(flightEarly.y, 0.0f) << "bursts go up";
    }
}

TEST(ParticleBurstTest, ParticlesFadeAndAreGoneAtTheEndOfTheirLife) {
    const RenderParticles burst = Burst();
    EXPECT_LT(At(burst, 0.8f)[0].color.a, At(burst, 0.4f)[0].color.a);
    // The end of the lifetime is exclusive: at an age of exactly 1.0 there are no particles left,
    // and a negative age gives none either.
    EXPECT_TRUE(At(burst, 1.0f).empty());
    EXPECT_TRUE(At(burst, -0.1f).empty());
}

TEST(ParticleBurstTest, ConfettiHasSeveralColoursAPlainBurstOne) {
    RenderParticles burst = Burst();
    // Captures the burst by reference, so the second call sees isMultiColored as set in between.
    const auto colours = [&] {
        std::set<std::tuple<float, float, float>> seen;
        for (const Particle& p : At(burst, 0.1f)) {
            seen.insert({p.color.r, p.color.g, p.color.b});
        }
        return seen;
    };
    EXPECT_EQ(colours().size(), 1u);
    burst.isMultiColored = true;
    EXPECT_GE(colours().size(), 3u);
}

}  // namespace
}  // namespace tt::test
