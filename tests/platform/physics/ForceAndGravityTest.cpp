// The continuous-force rule and the per-body gravity switch, which the throw and the aim rely
// on exactly.
#include <gtest/gtest.h>

#include "PhysicsTestBodies.h"

namespace tt {
namespace {

using test::Ball;
using test::Box;

struct ForceCase {
    const char* name;
    friend void PrintTo(const ForceCase& c, std::ostream* out) { *out << c.name; }
    Vec3 force;
    float mass;
    float step;
    Vec3 expectedChange;  ///< force x step / mass
};

class ContinuousForce : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ContinuousForce, ChangesVelocityByForceTimesStepOverMassOnce) {
    const ForceCase& c = GetParam();
    // The step length is part of the case, because the change depends on it. With gravity at zero
    // the force is the only thing that can alter the velocity.
    PhysicsWorld world(c.step, Vec3::Zero());
    BodyDesc desc = Ball({0.0f, 5.0f, 0.0f}, 1);
    desc.mass = c.mass;
    const BodyId ball = world.AddBody(desc);

    world.AddForce(ball, c.force);
    EXPECT_TRUE(world.Velocity(ball).IsIdentical(Vec3::Zero())) << "the force waits for the step";
    world.Step();
    const Vec3 afterFirst = world.Velocity(ball);
    EXPECT_FLOAT_EQ(afterFirst.x, c.expectedChange.x);
    EXPECT_FLOAT_EQ(afterFirst.y, c.expectedChange.y);
    EXPECT_FLOAT_EQ(afterFirst.z, c.expectedChange.z);

    // Two more steps without a new AddForce. A force that was not cleared would add its change
    // again, and damping would lower the speed.
    world.Step();
    world.Step();
    EXPECT_TRUE(world.Velocity(ball).IsIdentical(afterFirst)) << "the force acts in one step only";
}

// HeavyBall: 300 * 0.02 / 4 = 1.5 and -120 * 0.02 / 4 = -0.6. SmallStep halves the step and so
// gets half the speed of Throw, 500 * 0.01 = 5.
INSTANTIATE_TEST_SUITE_P(Cases, ContinuousForce,
                         ::testing::Values(ForceCase{"Throw", {0.0f, 0.0f, 500.0f}, 1.0f, 0.02f, {0.0f, 0.0f, 10.0f}},
                                           ForceCase{"Diagonal", {0.0f, 500.0f, 500.0f}, 1.0f, 0.02f, {0.0f, 10.0f, 10.0f}},
                                           ForceCase{"HeavyBall", {300.0f, 0.0f, -120.0f}, 4.0f, 0.02f, {1.5f, 0.0f, -0.6f}},
                                           ForceCase{"SmallStep", {0.0f, 0.0f, 500.0f}, 1.0f, 0.01f, {0.0f, 0.0f, 5.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContinuousForceRule, ExactSpeedUnderGravity) {
    PhysicsWorld world;
    const BodyId ball = world.AddBody(Ball({0.0f, 20.0f, 0.0f}, 1));
    world.AddForce(ball, {0.0f, 0.0f, 500.0f});
    world.Step();
    // Compared exactly and not within rounding: 500 * 0.02 / 1 has to come out as 10 even while
    // gravity acts on y, and it must still be 10 after the next step.
    EXPECT_EQ(world.Velocity(ball).z, 10.0f);
    EXPECT_FLOAT_EQ(world.Velocity(ball).y, -9.81f * 0.02f);
    world.Step();
    EXPECT_EQ(world.Velocity(ball).z, 10.0f);
}

TEST(ContinuousForceRule, ForcesOfOneStepAddUpAndNonDynamicBodiesIgnoreThem) {
    PhysicsWorld world(0.02f, Vec3::Zero());
    const BodyId ball = world.AddBody(Ball({0.0f, 5.0f, 0.0f}, 1));
    const BodyId wall = world.AddBody(Box({10.0f, 0.0f, 0.0f}, Vec3::One(), 2));
    const BodyId mover = world.AddBody(Box({-10.0f, 0.0f, 0.0f}, Vec3::One(), 3, BodyKind::Kinematic));
    world.AddForce(ball, {100.0f, 0.0f, 0.0f});
    world.AddForce(ball, {150.0f, 0.0f, 0.0f});
    world.AddForce(wall, {1000.0f, 0.0f, 0.0f});
    world.AddForce(mover, {1000.0f, 0.0f, 0.0f});
    world.Step();
    // (100 + 150) * 0.02 = 5. Were the second call to replace the first, it would be 3.
    EXPECT_FLOAT_EQ(world.Velocity(ball).x, 5.0f);
    world.Step();
    EXPECT_TRUE(world.Position(wall).IsIdentical({10.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(world.Position(mover).IsIdentical({-10.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(world.Velocity(mover).IsIdentical(Vec3::Zero()));
}

TEST(Gravity, WorldValueActsOnBodiesThatUseIt) {
    PhysicsWorld defaultWorld;
    EXPECT_TRUE(defaultWorld.Gravity().IsIdentical({0.0f, -9.81f, 0.0f}));
    EXPECT_EQ(defaultWorld.FixedStep(), 0.02f);

    // A gravity other than the default shows that the given value is used: ten steps give -10 *
    // 0.2 = -2.
    PhysicsWorld world(0.02f, {0.0f, -10.0f, 0.0f});
    const BodyId ball = world.AddBody(Ball({0.0f, 50.0f, 0.0f}, 1));
    for (int i = 0; i < 10; ++i) {
        world.Step();
    }
    EXPECT_NEAR(world.Velocity(ball).y, -2.0f, 1e-5f);
    EXPECT_EQ(world.Velocity(ball).x, 0.0f);
    EXPECT_EQ(world.Velocity(ball).z, 0.0f);
}

TEST(Gravity, SwitchedOffKeepsVelocityAndSwitchesOnLater) {
    PhysicsWorld world;
    BodyDesc desc = Ball({0.0f, 10.0f, 0.0f}, 1);
    desc.useGravity = false;
    const BodyId ball = world.AddBody(desc);
    // Adding bodies later must not hand the world's gravity back to this one.
    world.AddBody(Box({30.0f, 0.0f, 0.0f}, Vec3::One(), 2));
    world.AddBody(Ball({-30.0f, 10.0f, 0.0f}, 3));
    EXPECT_FALSE(world.UsesGravity(ball));

    world.SetVelocity(ball, {1.0f, 2.0f, 3.0f});
    for (int i = 0; i < 25; ++i) {
        world.Step();
    }
    EXPECT_TRUE(world.Velocity(ball).IsIdentical({1.0f, 2.0f, 3.0f}));
    // 25 steps are 0.5 s, so a steady 2 units/s raises the ball by 1.
    EXPECT_NEAR(world.Position(ball).y, 10.0f + 2.0f * 0.5f, 1e-4f);

    world.SetUseGravity(ball, true);
    EXPECT_TRUE(world.UsesGravity(ball));
    world.Step();
    // Gravity adds to the velocity the ball already has: 2 - 0.1962 = 1.8038 after one step.
    EXPECT_FLOAT_EQ(world.Velocity(ball).y, 2.0f - 9.81f * 0.02f);
    EXPECT_EQ(world.Velocity(ball).z, 3.0f);

    world.SetUseGravity(ball, false);
    const Vec3 held = world.Velocity(ball);
    world.Step();
    // Switching gravity off stops the acceleration but not the motion.
    EXPECT_TRUE(world.Velocity(ball).IsIdentical(held));
}

TEST(Gravity, IsAnAccelerationWhateverTheMass) {
    PhysicsWorld world;
    const BodyId light = world.AddBody(Ball({0.0f, 50.0f, 0.0f}, 1));
    BodyDesc heavyDesc = Ball({5.0f, 50.0f, 0.0f}, 2);
    heavyDesc.mass = 7.0f;
    const BodyId heavy = world.AddBody(heavyDesc);
    const BodyId changed = world.AddBody(Ball({10.0f, 50.0f, 0.0f}, 3));
    // The mass changes after the body was added. If gravity were kept as a force worked out for
    // the old mass of 1, this ball would now fall four times as fast.
    world.SetMass(changed, 0.25f);
    EXPECT_EQ(world.Mass(changed), 0.25f);
    for (int i = 0; i < 20; ++i) {
        world.Step();
    }
    EXPECT_NEAR(world.Velocity(heavy).y, world.Velocity(light).y, 1e-5f);
    EXPECT_NEAR(world.Velocity(changed).y, world.Velocity(light).y, 1e-5f);
    // 20 steps of 0.02 s are 0.4 s. This ties the comparison to a known value, since three balls
    // that did not fall at all would also agree.
    EXPECT_NEAR(world.Velocity(light).y, -9.81f * 0.4f, 1e-4f);
}

}  // namespace
}  // namespace tt
