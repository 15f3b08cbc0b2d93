// Bodies at rest fall asleep, and sleep changes nothing a race can see: a resting contact is
// reported once, a sleeping platform still carries what lies on it, and a body moved while its
// neighbours sleep is met where it now is.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsTestBodies.h"

namespace tt {
namespace {

using test::Ball;
using test::Box;
using test::CountPair;
using test::Ground;
using test::StepAndCollect;
using test::TriggerBox;

struct RestCase {
    const char* name;
    friend void PrintTo(const RestCase& c, std::ostream* out) { *out << c.name; }
    bool isInTrigger;  ///< resting on the ground inside a trigger volume as well
};

class Resting : public ::testing::TestWithParam<RestCase> {};

// Ten seconds at rest, far past Bullet's two seconds before sleep: the ball stops dead, stays
// where it lay, and neither the ground nor the volume reports it a second time.
TEST_P(Resting, BallFallsAsleepAndItsContactsBeginOnce) {
    const RestCase& c = GetParam();
    PhysicsWorld world;
    world.AddBody(Ground(1));
    const BodyId ball = world.AddBody(Ball({0.0f, 1.0f, 0.0f}, 2));
    if (c.isInTrigger) {
        world.AddBody(TriggerBox({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f}, 3));
    }
    const std::vector<ContactBegin> settling = StepAndCollect(world, 100);
    const Vec3 rest = world.Position(ball);
    const std::vector<ContactBegin> asleep = StepAndCollect(world, 500);

    EXPECT_EQ(CountPair(settling, 1, 2) + CountPair(asleep, 1, 2), 1);
    if (c.isInTrigger) {
        EXPECT_EQ(CountPair(settling, 2, 3) + CountPair(asleep, 2, 3), 1);
    }
    EXPECT_TRUE(world.Velocity(ball).IsIdentical(Vec3::Zero())) << world.Velocity(ball);
    EXPECT_NEAR(world.Position(ball).y, 0.25f, 0.01f);
    EXPECT_LT((world.Position(ball) - rest).Magnitude(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Resting,
                         ::testing::Values(RestCase{"OnTheGround", false}, RestCase{"InATriggerVolume", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A box sinking under a ball: both asleep after a long rest, the box's moves wake the ball and
// it comes down with the box instead of hanging where it slept.
TEST(Sleeping, SinkingPlatformCarriesTheBallThatSleptOnIt) {
    PhysicsWorld world;
    const BodyId platform = world.AddBody(Box({0.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f}, 1, BodyKind::Kinematic));
    const BodyId ball = world.AddBody(Ball({0.0f, 0.5f, 0.0f}, 2));
    StepAndCollect(world, 300);
    ASSERT_TRUE(world.Velocity(ball).IsIdentical(Vec3::Zero())) << "asleep before the platform moves";

    for (int i = 1; i <= 100; ++i) {
        world.SetTransform(platform, {0.0f, -0.5f - 0.02f * static_cast<float>(i), 0.0f}, Quat::Identity());
        world.Step();
    }
    StepAndCollect(world, 30);
    EXPECT_NEAR(world.Position(ball).y, -2.0f + 0.25f, 0.02f) << "lies on the platform 2 lower";
}

// A static box teleported beneath a sleeping ball's neighbourhood: its bounds follow it, so a
// ball dropped there lands on it rather than falling through to the ground.
TEST(Sleeping, TeleportedStaticBoxIsMetWhereItNowIs) {
    PhysicsWorld world;
    world.AddBody(Ground(1));
    const BodyId sleeper = world.AddBody(Ball({5.0f, 0.25f, 0.0f}, 2));
    const BodyId shelf = world.AddBody(Box({-5.0f, 1.5f, 0.0f}, {2.0f, 1.0f, 2.0f}, 3));
    StepAndCollect(world, 300);
    ASSERT_TRUE(world.Velocity(sleeper).IsIdentical(Vec3::Zero()));

    world.SetTransform(shelf, {0.0f, 1.5f, 0.0f}, Quat::Identity());
    const BodyId dropped = world.AddBody(Ball({0.0f, 4.0f, 0.0f}, 4));
    const std::vector<ContactBegin> begins = StepAndCollect(world, 120);
    EXPECT_EQ(CountPair(begins, 3, 4), 1);
    EXPECT_NEAR(world.Position(dropped).y, 2.0f + 0.25f, 0.02f);
}

}  // namespace
}  // namespace tt
