// The looks-only pool of bursts and the drawn pop, on small scenes: what the frame draws and
// when, the oldest burst giving way when every slot is busy, seeds from the looks-only stream
// only, and a pop that swells the picture and leaves the object as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/SceneViewFixture.h"
#include "platform/render/scene/EffectPool.h"
#include "platform/render/scene/ScalePop.h"

namespace tt::test {
namespace {

RenderParticles Look(float lifetime, float ringSize = 0.0f) {
    RenderParticles look;
    look.lifetime = lifetime;
    look.count = 5;
    look.ringSize = ringSize;
    look.ringSeconds = 0.9f;
    return look;
}

TEST_F(SceneViewTest, PooledBurstsAreDrawnFromTheirStartUntilTheirLastPartIsOver) {
    EffectPool& pool = Object("Effects", {}).AddComponent<EffectPool>();
    Build();
    pool.Spawn(Look(0.5f), {1, 2, 3});
    pool.Spawn(Look(0.2f, 2.0f), {4, 5, 6}, 0.3f);  // a ring that outlasts its particles, later
    struct Step {
        float seconds;  // run before looking
        std::size_t drawn;
        float firstAge;
    } steps[] = {
        {0.1f, 1, 0.1f},  // the delayed one has not begun
        {0.3f, 2, 0.4f},
        {0.2f, 1, 0.3f},  // the first is over; the ring is 0.3 s old
        {0.7f, 0, 0.0f},  // the ring is over at 0.9 s
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seconds);
        for (int i = 0; i < static_cast<int>(step.seconds * 100.0f + 0.5f); ++i) {
            engine.RunFrame(0.01f);
        }
        const RenderFrame& built = Build();
        ASSERT_EQ(built.particles.size(), step.drawn);
        if (step.drawn > 0) {
            EXPECT_NEAR(built.particles[0].age, step.firstAge, 1e-3f);
        }
    }
    EXPECT_EQ(pool.ActiveCount(), 0);
}

TEST_F(SceneViewTest, AFullPoolGivesItsOldestBurstAwayAndDrawsOnlyFromTheLooksStream) {
    EffectPool& pool = Object("Effects", {}).AddComponent<EffectPool>();
    pool.capacity = 3;
    Build();
    Random race = engine.random;
    for (int i = 0; i < 5; ++i) {
        pool.Spawn(Look(2.0f), {static_cast<float>(i), 0, 0});
    }
    EXPECT_EQ(engine.random.NextBits(), race.NextBits()) << "the race's stream is untouched";
    EXPECT_EQ(pool.ActiveCount(), 3);
    const RenderFrame& built = Build();
    ASSERT_EQ(built.particles.size(), 3u);
    std::vector<float> origins;
    for (const RenderParticles& burst : built.particles) {
        origins.push_back(burst.origin.x);
    }
    std::sort(origins.begin(), origins.end());
    EXPECT_EQ(origins, (std::vector<float>{2, 3, 4})) << "the two oldest gave way";
    EXPECT_NE(built.particles[0].seed, built.particles[1].seed);
    const unsigned seed = built.particles[0].seed;
    engine.RunFrame(0.1f);
    EXPECT_EQ(Build().particles[0].seed, seed) << "a burst looks the same from frame to frame";
}

TEST_F(SceneViewTest, APopSwellsTheDrawnMeshAndSettlesBackToItsOwnScale) {
    SceneObject& ball = Object("Ball", {0, 1, 0});
    ball.localScale = {0.5f, 0.5f, 0.5f};
    Mesh(ball, "sphere");
    ScalePop& pop = ball.AddComponent<ScalePop>();
    pop.amount = 0.5f;
    pop.seconds = 0.3f;
    EXPECT_FLOAT_EQ(Build().meshes[0].scale.x, 0.5f) << "no pop before it is played";
    pop.Play();
    float largest = 0.0f;
    float smallest = 1.0f;
    for (int i = 0; i < 30; ++i) {
        engine.RunFrame(0.01f);
        const float drawn = Build().meshes[0].scale.x;
        largest = std::max(largest, drawn);
        smallest = std::min(smallest, drawn);
        EXPECT_FLOAT_EQ(ball.localScale.x, 0.5f) << "only the picture grows";
    }
    EXPECT_NEAR(largest, 0.75f, 0.01f) << "half as large again at the peak";
    EXPECT_LT(smallest, 0.5f) << "a small dip past its size";
    EXPECT_GT(smallest, 0.45f);
    engine.RunFrame(0.01f);
    EXPECT_FLOAT_EQ(Build().meshes[0].scale.x, 0.5f) << "at rest once its time is over";
}

}  // namespace
}  // namespace tt::test
