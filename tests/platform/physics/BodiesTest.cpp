// Body kinds and their switching, kinematic pushing, rotation freeze, sweeping of fast balls and
// the errors for bad body descriptions.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "PhysicsTestBodies.h"

namespace tt {
namespace {

using test::Ball;
using test::Box;
using test::CountPair;
using test::Ground;
using test::StepAndCollect;

// The box is never given a velocity. The world has to work it out from the distance between the
// set poses, and that derived velocity is what pushes the ball.
TEST(Kinematic, BoxMovedByTransformPushesARestingBall) {
    PhysicsWorld world;
    world.AddBody(Ground(1));
    const BodyId ball = world.AddBody(Ball({0.0f, 0.25f, 0.0f}, 2));
    const BodyId pusher = world.AddBody(Box({-2.0f, 0.5f, 0.0f}, Vec3::One(), 3, BodyKind::Kinematic));
    // Idle for longer than Bullet's time to fall asleep (2 s): a sleeping box would not move.
    StepAndCollect(world, 150);
    EXPECT_NEAR(world.Position(ball).x, 0.0f, 1e-4f);

    std::vector<ContactBegin> begins;
    // Each step moves the box by 0.04, which over 0.02 s is 2 units/s. After 100 steps it has gone
    // from x = -2 to x = 2.
    for (int i = 1; i <= 100; ++i) {
        const Vec3 target{-2.0f + 0.04f * static_cast<float>(i), 0.5f, 0.0f};
        world.SetTransform(pusher, target, Quat::Identity());
        // The new pose must be readable at once, before the step that carries it into the
        // simulation.
        EXPECT_TRUE(world.Position(pusher).IsIdentical(target)) << "reads the last set pose";
        world.Step();
        // ContactBegins holds the begins of the latest step, so they are gathered after every
        // step. Reading once at the end would miss the first touch.
        begins.insert(begins.end(), world.ContactBegins().begin(), world.ContactBegins().end());
    }
    EXPECT_NEAR(world.Velocity(pusher).x, 2.0f, 1e-3f) << "velocity derived from the moves";
    EXPECT_NEAR(world.Position(pusher).x, 2.0f, 1e-4f);
    // The box ends with its front face at 2 + 0.5 and the ball's centre is one radius, 0.25,
    // further on. The last 0.05 allows for a slight overlap.
    EXPECT_GT(world.Position(ball).x, 2.0f + 0.5f + 0.25f - 0.05f) << "pushed ahead of the box";
    EXPECT_GT(world.Velocity(ball).x, 1.0f);
    EXPECT_EQ(CountPair(begins, 2, 3), 1);
}

TEST(Kinematic, StaysWhereItIsSetWithoutGravity) {
    PhysicsWorld world;
    BodyDesc desc = Ball({1.0f, 3.0f, 2.0f}, 1);
    // This world has its default gravity, so an unchanged height after 20 steps shows that a
    // kinematic body ignores it.
    desc.kind = BodyKind::Kinematic;
    const BodyId body = world.AddBody(desc);
    StepAndCollect(world, 20);
    EXPECT_TRUE(world.Position(body).IsIdentical({1.0f, 3.0f, 2.0f}));
    const Quat turned = Quat::Euler(0.0f, 90.0f, 0.0f);
    world.SetTransform(body, {1.0f, 3.0f, 2.0f}, turned);
    EXPECT_TRUE(world.Rotation(body).IsSameRotation(turned));
    world.Step();
    EXPECT_TRUE(world.Rotation(body).IsSameRotation(turned));
    // The body turned but its position was set to the same value, so no linear velocity may be
    // derived from the move.
    EXPECT_TRUE(world.Velocity(body).IsIdentical(Vec3::Zero()));
}

// Takes one body through dynamic, kinematic, dynamic and static in turn. Each stage starts from
// the state the previous one left, so their order matters.
TEST(BodyKinds, SwitchAtRunTime) {
    PhysicsWorld world;
    const BodyId body = world.AddBody(Ball({0.0f, 10.0f, 0.0f}, 1));
    StepAndCollect(world, 10);
    // Ten steps of gravity give about -9.81 * 0.2 = -1.96. Without real speed at this point, the
    // check that the switch to kinematic drops it would prove nothing.
    ASSERT_LT(world.Velocity(body).y, -1.0f);

    world.SetKind(body, BodyKind::Kinematic);
    const Vec3 held = world.Position(body);
    StepAndCollect(world, 10);
    EXPECT_TRUE(world.Position(body).IsIdentical(held)) << "kinematic: no gravity";
    EXPECT_TRUE(world.Velocity(body).IsIdentical(Vec3::Zero()));

    world.SetKind(body, BodyKind::Dynamic);
    world.Step();
    // Exactly one step of gravity, about -0.196. Had the speed from before the kinematic phase
    // been kept, this would be about -2.16.
    EXPECT_FLOAT_EQ(world.Velocity(body).y, -9.81f * 0.02f) << "dynamic again, from rest";

    world.SetKind(body, BodyKind::Static);
    const Vec3 fixed = world.Position(body);
    // Dropped from straight above with the centres 1 apart, it falls 0.5 until they are two radii
    // apart. It stays balanced because nothing pushes it sideways.
    const BodyId dropped = world.AddBody(Ball(fixed + Vec3{0.0f, 1.0f, 0.0f}, 2));
    const std::vector<ContactBegin> begins = StepAndCollect(world, 60);
    EXPECT_TRUE(world.Position(body).IsIdentical(fixed));
    EXPECT_EQ(CountPair(begins, 1, 2), 1);
    EXPECT_NEAR(world.Position(dropped).y, fixed.y + 0.5f, 0.02f) << "rests on the static ball";
}

TEST(BodyKinds, DynamicBodyKeepsItsVelocityThroughScaleAndTriggerChanges) {
    // Without gravity and with nothing to touch, the velocity has no reason to change, so it can
    // be compared exactly.
    PhysicsWorld world(0.02f, Vec3::Zero());
    const BodyId ball = world.AddBody(Ball(Vec3::Zero(), 1));
    world.SetVelocity(ball, {1.0f, 2.0f, 3.0f});
    world.SetScale(ball, {2.0f, 2.0f, 2.0f});
    world.SetTrigger(ball, true);
    world.SetTrigger(ball, false);
    world.Step();
    EXPECT_TRUE(world.Velocity(ball).IsIdentical({1.0f, 2.0f, 3.0f}));
}

enum class Nudge { Velocity, Force, GravityOn };

struct WakeCase {
    const char* name;
    friend void PrintTo(const WakeCase& c, std::ostream* out) { *out << c.name; }
    bool isFloating;  ///< held in the air with gravity off, otherwise resting on the ground
    Nudge nudge;
    // Velocity after the single step that follows the nudge, so it includes one step of gravity
    // wherever gravity is on.
    float expectedVelocityY;
};

class LongIdle : public ::testing::TestWithParam<WakeCase> {};

// A ball still for longer than Bullet's time to fall asleep must still obey the next change:
// the held ball whose gravity is switched on at release is this case.
TEST_P(LongIdle, BallStillObeysTheNextChange) {
    const WakeCase& c = GetParam();
    PhysicsWorld world;
    world.AddBody(Ground(1));
    // At y = 0.25 the ball touches the ground from the start, as that is its radius. The floating
    // ball stays at y = 3 because its gravity is off.
    BodyDesc desc = Ball({0.0f, c.isFloating ? 3.0f : 0.25f, 0.0f}, 2);
    desc.useGravity = !c.isFloating;
    const BodyId ball = world.AddBody(desc);
    // 300 steps are 6 s, three times the time Bullet needs to put a still body to sleep.
    StepAndCollect(world, 300);
    switch (c.nudge) {
        case Nudge::Velocity:
            world.SetVelocity(ball, {0.0f, 5.0f, 0.0f});
            break;
        case Nudge::Force:
            // 250 * 0.02 s / mass 1 = 5, the same change as the velocity nudge, so both resting
            // cases expect the same result.
            world.AddForce(ball, {0.0f, 250.0f, 0.0f});
            break;
        case Nudge::GravityOn:
            world.SetUseGravity(ball, true);
            break;
    }
    world.Step();
    EXPECT_NEAR(world.Velocity(ball).y, c.expectedVelocityY, 1e-4f);
}

// The resting balls keep their gravity and end at 5 - 0.1962 = 4.8038. The floating ball given a
// velocity keeps exactly 5, since its gravity stays off.
INSTANTIATE_TEST_SUITE_P(Cases, LongIdle,
                         ::testing::Values(WakeCase{"RestingGetsVelocity", false, Nudge::Velocity, 5.0f - 9.81f * 0.02f},
                                           WakeCase{"RestingGetsForce", false, Nudge::Force, 5.0f - 9.81f * 0.02f},
                                           WakeCase{"FloatingGetsVelocity", true, Nudge::Velocity, 5.0f},
                                           WakeCase{"FloatingGetsGravity", true, Nudge::GravityOn, -9.81f * 0.02f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TopplingCase {
    const char* name;
    friend void PrintTo(const TopplingCase& c, std::ostream* out) { *out << c.name; }
    bool freezeRotation;
};

class Toppling : public ::testing::TestWithParam<TopplingCase> {};

TEST_P(Toppling, TiltedBoxTurnsOnlyWhenRotationIsFree) {
    PhysicsWorld world;
    world.AddBody(Ground(1));
    // A box 0.5 wide and 2 high tips over beyond about 14 degrees. Starting at 30, the free one
    // falls on its side after landing instead of staying as it was.
    BodyDesc desc = Box({0.0f, 2.0f, 0.0f}, {0.5f, 2.0f, 0.5f}, 2, BodyKind::Dynamic);
    desc.rotation = Quat::Euler(0.0f, 0.0f, 30.0f);
    desc.freezeRotation = GetParam().freezeRotation;
    const BodyId box = world.AddBody(desc);
    StepAndCollect(world, 100);
    // Measured against the starting tilt and not against upright, so the frozen box has to keep
    // its 30 degrees through the landing.
    const float turned = AngleBetween(world.Rotation(box), desc.rotation);
    if (GetParam().freezeRotation) {
        EXPECT_LT(turned, 0.01f);
    } else {
        EXPECT_GT(turned, 20.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Toppling, ::testing::Values(TopplingCase{"Free", false}, TopplingCase{"Frozen", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SweepCase {
    const char* name;
    friend void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }
    float wallThickness;
    // Shifting the start changes where the steps fall around the wall. At 80 units/s a step is 1.6
    // long: from z = 0.6 the ball would go from 8.6 to 10.2, inside the 1-unit wall, and from z =
    // 1 it would go from 9 to 10.6, beyond its far face at 10.5.
    Vec3 start;
    Vec3 velocity;
};

class FastBall : public ::testing::TestWithParam<SweepCase> {};

// A 0.25 ball against a wall whose near face is at z = 9.5. The faster and thinner cases land
// beyond the wall's middle between two steps, and would pass through without sweeping.
TEST_P(FastBall, DoesNotTunnelThroughAWall) {
    const SweepCase& c = GetParam();
    PhysicsWorld world(0.02f, Vec3::Zero());
    constexpr std::uint64_t wallUser = 5;
    // The centre moves with the thickness so that the near face stays at z = 9.5: it is at 10 for
    // the 1-unit wall and at 9.6 for the 0.2 one.
    world.AddBody(Box({0.0f, 0.0f, 9.5f + 0.5f * c.wallThickness}, {4.0f, 4.0f, c.wallThickness}, wallUser));
    const BodyId ball = world.AddBody(Ball(c.start, 1));
    world.SetVelocity(ball, c.velocity);
    const std::vector<ContactBegin> begins = StepAndCollect(world, 60);
    // In 60 steps even the slowest ball would cover 36 units, so being short of the wall means it
    // was stopped and not that it is still on its way.
    EXPECT_LT(world.Position(ball).z, 9.5f);
    // A hit found by sweeping must still be reported like any other, and just once.
    EXPECT_EQ(CountPair(begins, 1, wallUser), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FastBall,
                         ::testing::Values(SweepCase{"At30", 1.0f, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 30.0f}},
                                           SweepCase{"At30Shifted", 1.0f, {0.0f, 0.0f, 0.35f}, {0.0f, 0.0f, 30.0f}},
                                           SweepCase{"At30Slanted", 1.0f, {0.0f, 1.0f, 0.45f}, {0.0f, -2.0f, 30.0f}},
                                           SweepCase{"At60", 1.0f, {0.0f, 0.0f, 0.6f}, {0.0f, 0.0f, 60.0f}},
                                           SweepCase{"At80", 1.0f, {0.0f, 0.0f, 0.6f}, {0.0f, 0.0f, 80.0f}},
                                           SweepCase{"At80Shifted", 1.0f, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 80.0f}},
                                           SweepCase{"ThinAt30", 0.2f, {0.0f, 0.0f, 0.1f}, {0.0f, 0.0f, 30.0f}},
                                           SweepCase{"ThinAt30Shifted", 0.2f, {0.0f, 0.0f, 0.2f}, {0.0f, 0.0f, 30.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FastBallOnGround, FallingFastStaysAboveTheGround) {
    PhysicsWorld world;
    world.AddBody(Ground(1));
    const BodyId ball = world.AddBody(Ball({0.0f, 10.0f, 0.0f}, 2));
    // At 40 units/s the ball moves 0.8 per step, more than its own diameter of 0.5. It lands after
    // about a quarter of a second and has the rest of the 2 s to settle.
    world.SetVelocity(ball, {0.0f, -40.0f, 0.0f});
    StepAndCollect(world, 100);
    EXPECT_NEAR(world.Position(ball).y, 0.25f, 0.02f);
}

struct BadBodyCase {
    const char* name;
    friend void PrintTo(const BadBodyCase& c, std::ostream* out) { *out << c.name; }
    BodyDesc desc;
    // Part of the text the exception must carry, so that a body turned down for some other reason
    // does not pass.
    const char* fault;
};

// Starts from a valid ball and lets the case spoil it, so the spoiled value is the only fault. The
// user id 42 is the one the message has to name. Lambdas without captures convert to the plain
// function pointer.
BodyDesc Bad(void (*change)(BodyDesc&)) {
    BodyDesc desc = Ball(Vec3::Zero(), 42);
    change(desc);
    return desc;
}

class BadBody : public ::testing::TestWithParam<BadBodyCase> {};

TEST_P(BadBody, IsRejectedWithTheFaultAndLeavesTheWorldAsItWas) {
    PhysicsWorld world;
    world.AddBody(Ground(1));
    try {
        world.AddBody(GetParam().desc);
        // FAIL leaves the test at once, and it does not throw by default, so the handler below
        // sees only what AddBody threw.
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("userId 42"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().fault), std::string::npos) << message;
    }
    // The ground alone. A body that was partly added before the check failed would be counted
    // here.
    EXPECT_EQ(world.BodyCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadBody,
    ::testing::Values(BadBodyCase{"ZeroMass", Bad([](BodyDesc& d) { d.mass = 0.0f; }), "mass above zero"},
                      BadBodyCase{"NegativeMass", Bad([](BodyDesc& d) { d.mass = -1.0f; }), "mass above zero"},
                      BadBodyCase{"ZeroRadius", Bad([](BodyDesc& d) { d.shape.radius = 0.0f; }), "sphere radius"},
                      BadBodyCase{"FlatBox", Bad([](BodyDesc& d) {
                                      // The template is a sphere, so the shape has to change as
                                      // well for the box size to matter. One zero side is enough
                                      // to be refused.
                                      d.shape.shape = ColliderShape::Box;
                                      d.shape.size = {1.0f, 0.0f, 1.0f};
                                  }),
                                  "box size"},
                      BadBodyCase{"NegativeCapsuleHeight", Bad([](BodyDesc& d) {
                                      d.shape.shape = ColliderShape::Capsule;
                                      d.shape.height = -1.0f;
                                  }),
                                  "capsule height"},
                      BadBodyCase{"ZeroScale", Bad([](BodyDesc& d) {
                                      d.scale = {1.0f, 0.0f, 1.0f};
                                  }),
                                  "scale"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadBodyChange, MassAndKindChangesThatNeedAMassAreRejected) {
    PhysicsWorld world;
    const BodyId ball = world.AddBody(Ball({0.0f, 5.0f, 0.0f}, 42));
    EXPECT_THROW(world.SetMass(ball, 0.0f), std::invalid_argument);
    // The refused change must leave the old mass of 1 in place.
    EXPECT_EQ(world.Mass(ball), 1.0f);
    EXPECT_THROW(world.SetScale(ball, {0.0f, 1.0f, 1.0f}), std::invalid_argument);

    BodyDesc desc = Box(Vec3::Zero(), Vec3::One(), 43);
    desc.mass = 0.0f;  // fine while static
    const BodyId box = world.AddBody(desc);
    // The missing mass is accepted until the body has to move, so the check belongs to the switch
    // of kind as well as to AddBody.
    EXPECT_THROW(world.SetKind(box, BodyKind::Dynamic), std::invalid_argument);
    // The step brings out a change that was refused but half made: a box turned dynamic would fall
    // from the origin, and a ball spoiled by the bad scale might no longer move.
    world.Step();
    EXPECT_TRUE(world.Position(box).IsIdentical(Vec3::Zero())) << "still static";
    EXPECT_LT(world.Velocity(ball).y, 0.0f) << "the ball is unchanged and dynamic";
}

}  // namespace
}  // namespace tt
