// The looks-only answers to the race's events, each spawned by its own event and by nothing
// else: a knocked obstacle breaks in its colour, a caught ball pops, a ball going into the water
// splashes where it went in (sized by its speed), and none of it draws from the race's random
// stream.
#include <gtest/gtest.h>

#include <vector>

#include "game/GameFixture.h"
#include "game/balls/Ball.h"
#include "game/presentation/HitEffects.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/scene/EffectPool.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/ScalePop.h"

namespace tt::test {
namespace {

// Plays a level, sets off one event at a time (a hit, a catch, a fall into the water) and reads
// what the scene's single EffectPool then holds. Live() gathers the bursts being drawn at that
// moment, while ActiveCount() also counts those still waiting to appear, so the two differ after a
// splash. A last test calls ShowSplash directly to compare two speeds without any ball.
struct HitEffectsTest : GameFixture {
    EffectPool& pool() const { return *scene().FindObjectOfType<EffectPool>(); }
    std::vector<RenderParticles> Live() const {
        std::vector<RenderParticles> live;
        pool().AddLive(live);
        return live;
    }
};

TEST_F(HitEffectsTest, AKnockedObstacleBreaksInItsColourFromTheFaceThatWasHit) {
    Play(LevelLayout{});
    SceneObject& target = obstacle(0, 1);
    const ColorRgba green{0.3f, 0.8f, 0.35f, 1.0f};
    target.AddComponent<MeshRenderer>().color = green;
    const Vec3 centre = target.Position();
    // A copy of the generator as it stands before the hit. Both are advanced once after the hit,
    // and equal bits mean nothing was drawn in between; one draw by the burst would put the race's
    // stream a step ahead of the copy.
    Random race = engine.random;
    ASSERT_EQ(pool().ActiveCount(), 0);

    HitWithBall(target);  // from in front (-z)
    const std::vector<RenderParticles> live = Live();
    ASSERT_EQ(live.size(), 1u);
    const RenderParticles& burst = live[0];
    EXPECT_FLOAT_EQ(burst.debrisColor.g, green.g) << "its pieces are the obstacle's colour";
    EXPECT_GE(burst.debrisCount, 3);
    EXPECT_GT(burst.flashSize, 0.0f);
    // The ball comes from -z, so the struck face has the smaller z. The margin of 0.45 rules out a
    // burst that starts at the obstacle's centre or on its far side.
    EXPECT_LT(burst.origin.z, centre.z - 0.45f) << "on the face the ball struck";
    EXPECT_NEAR(burst.origin.y, centre.y, 1e-4f);
    EXPECT_EQ(engine.random.NextBits(), race.NextBits()) << "the race's stream is untouched";

    // A hit that clears nothing (the column is locked while the box sinks) breaks nothing.
    HitWithBall(obstacle(0, 0));
    // The 1 is the burst of the first hit, still running; a burst for this hit would make it 2.
    EXPECT_EQ(pool().ActiveCount(), 1);
}

TEST_F(HitEffectsTest, ACaughtBallPopsAndSparklesWhereItWentIn) {
    Play(LevelLayout{});
    SceneObject& ball = DropBallInto(0);
    const ScalePop& pop = *ball.GetComponent<ScalePop>();
    // Scale takes a time, so the swelling can be sampled ahead, at 30% of the pop's length from
    // now, without running frames.
    EXPECT_GT(pop.Scale(scene().Time() + 0.3 * pop.seconds), 1.1f) << "swelling just after the catch";
    const std::vector<RenderParticles> live = Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_LT((live[0].origin - boxObject(0).Position()).Magnitude(), 1.5f);
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(pop.Scale(scene().Time()), 1.0f);
    EXPECT_EQ(pool().ActiveCount(), 0);
}

TEST_F(HitEffectsTest, ABallGoingIntoTheWaterSplashesWhereItCrossedSizedByItsSpeed) {
    struct Case {
        const char* what;
        bool isWaterShown;
        bool isCollected;
        float speed;  // downwards, units a second
        bool isSplashing;
        bool hasDroplets;
    } cases[] = {
        {"a fast fall throws droplets", true, false, 12.0f, true, true},
        {"a slow sink leaves only rings", true, false, 0.6f, true, false},
        {"a caught ball never splashes", true, true, 12.0f, false, false},
        {"no water shown, no splash", false, false, 12.0f, false, false},
    };
    // Each row plays the level anew, so a splash of one row does not count in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Play(LevelLayout{});
        ocean().SetActive(c.isWaterShown);
        const float surface = ocean().Position().y;
        SceneObject& ball = SpawnBall({-4.0f, surface + 0.5f, 2.0f});
        // The flag is set by hand, so the ball can fall beside the boxes and still count as
        // caught.
        ball.GetComponent<Ball>()->isCollected = c.isCollected;
        Rigidbody& body = *ball.GetComponent<Rigidbody>();
        // Without gravity the ball keeps its speed, which the crossing point worked out below
        // depends on.
        body.SetUseGravity(false);
        body.SetVelocity({0.5f, -c.speed, 0.0f});
        ASSERT_TRUE(RunUntil([&] { return ball.Position().y < surface; }));
        Frame();  // the splashes see the frame's end
        const std::vector<RenderParticles> live = Live();
        ASSERT_EQ(live.size(), c.isSplashing ? 1u : 0u);
        EXPECT_EQ(pool().ActiveCount(), c.isSplashing ? 2 : 0) << "a ring, and a second one a little later";
        if (!c.isSplashing) {
            continue;
        }
        EXPECT_FLOAT_EQ(live[0].origin.y, surface) << "on the surface";
        // The ball falls 0.5 to the surface in 0.5 / speed seconds while moving 0.5 a second along
        // x. At speed 0.6 that is x = -4 + 0.25 / 0.6, about -3.58, well away from the drop point;
        // at 12 it is about -3.98.
        EXPECT_NEAR(live[0].origin.x, -4.0f + 0.5f * 0.5f / c.speed, 0.02f) << "where the path crossed it";
        EXPECT_GT(live[0].ringSize, 0.0f);
        EXPECT_EQ(live[0].count > 0, c.hasDroplets);
    }
}

TEST_F(HitEffectsTest, AFasterEntryMakesTheLargerSplash) {
    Play(LevelLayout{});
    // No frame runs between the two calls, so both splashes are compared at the same age. The
    // slower one is shown first and is expected at index 0.
    ShowSplash(scene(), {0, 1, 0}, 4.0f);
    ShowSplash(scene(), {5, 1, 0}, 14.0f);
    const std::vector<RenderParticles> live = Live();
    ASSERT_EQ(live.size(), 2u) << "the second rings wait";
    EXPECT_GT(live[1].ringSize, live[0].ringSize);
    EXPECT_GT(live[1].count, live[0].count);
    EXPECT_GT(live[1].speed, live[0].speed);
}

}  // namespace
}  // namespace tt::test
