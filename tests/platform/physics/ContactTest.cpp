// Contact begins: trigger entries and re-entries, one report per collision, run-time trigger
// switching, removed bodies and the pairs that never report.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "PhysicsTestBodies.h"

namespace tt {
namespace {

using test::Ball;
using test::Box;
using test::CountPair;
using test::Ground;
using test::StepAndCollect;
using test::TriggerBox;

// A ContactBegin lists the smaller user id first, so with 3 and 7 the volume is userA and the ball
// is userB in the checks below.
constexpr std::uint64_t ballUser = 7;
constexpr std::uint64_t volumeUser = 3;

// A ball crossing a 1-unit trigger box at z = 5, moved without gravity by its velocity or by
// teleports.
enum class Motion { Velocity, Teleport };

struct CrossingCase {
    const char* name;
    friend void PrintTo(const CrossingCase& c, std::ostream* out) { *out << c.name; }
    Motion motion;
};

// Runs the same crossing for a ball that moves by itself and for one that is placed anew before
// every step. Entries must be reported alike for both.
class TriggerCrossing : public ::testing::TestWithParam<CrossingCase> {
protected:
    PhysicsWorld world;
    BodyId ball = 0;

    void SetUp() override {
        world.AddBody(TriggerBox({0.0f, 1.0f, 5.0f}, {2.0f, 2.0f, 1.0f}, volumeUser));
        BodyDesc desc = Ball({0.0f, 1.0f, 0.0f}, ballUser);
        // Without this the ball would drop out of the volume's height before reaching z = 5.
        desc.useGravity = false;
        ball = world.AddBody(desc);
    }

    /// Moves the ball at `speed` along z for `steps` steps, gathering the begins.
    std::vector<ContactBegin> Move(float speed, int steps) {
        if (GetParam().motion == Motion::Velocity) {
            world.SetVelocity(ball, {0.0f, 0.0f, speed});
            return StepAndCollect(world, steps);
        }
        std::vector<ContactBegin> all;
        for (int i = 0; i < steps; ++i) {
            // Starts from the current position, so the path continues over several calls. At 5
            // units/s it is 0.1 per step, the same path as by velocity and short enough to land
            // inside the volume many times.
            const Vec3 next = world.Position(ball) + Vec3{0.0f, 0.0f, speed * world.FixedStep()};
            world.SetTransform(ball, next, Quat::Identity());
            world.Step();
            all.insert(all.end(), world.ContactBegins().begin(), world.ContactBegins().end());
        }
        return all;
    }
};

TEST_P(TriggerCrossing, EntryIsReportedOnceAndReentryAgain) {
    // 5 units/s for 2 s: in at z ~ 4.25, out past z ~ 5.75, ends at z = 10.
    const std::vector<ContactBegin> there = Move(5.0f, 100);
    // Fatal on failure, because the next lines read element 0.
    ASSERT_EQ(there.size(), 1u);
    EXPECT_EQ(there[0].userA, volumeUser);
    EXPECT_EQ(there[0].userB, ballUser);
    EXPECT_TRUE(there[0].isTrigger);
    EXPECT_GT(world.Position(ball).z, 9.0f);

    // The way back from z = 10 to 0 crosses the volume again. A second report is due only if the
    // pair was dropped when the ball left.
    const std::vector<ContactBegin> back = Move(-5.0f, 100);
    EXPECT_EQ(CountPair(back, volumeUser, ballUser), 1) << "leaving and entering again reports again";
}

INSTANTIATE_TEST_SUITE_P(Motions, TriggerCrossing,
                         ::testing::Values(CrossingCase{"Velocity", Motion::Velocity},
                                           CrossingCase{"Teleport", Motion::Teleport}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerVolume, DynamicTriggerStillFallsAndReportsItsEntries) {
    PhysicsWorld world;
    world.AddBody(Ground(1));
    world.AddBody(TriggerBox({0.0f, 2.0f, 0.0f}, {2.0f, 1.0f, 2.0f}, 2));
    BodyDesc desc = Ball({0.0f, 4.0f, 0.0f}, ballUser);
    desc.isTrigger = true;
    const BodyId ball = world.AddBody(desc);
    // 60 steps are 1.2 s, in which the ball falls about 7 units: through the volume between y =
    // 2.5 and 1.5, then through the ground.
    const std::vector<ContactBegin> begins = StepAndCollect(world, 60);
    EXPECT_LT(world.Position(ball).y, -1.0f) << "a trigger ball falls through the ground";
    EXPECT_EQ(CountPair(begins, 2, ballUser), 1);
    EXPECT_EQ(CountPair(begins, 1, ballUser), 1);
    // The ground itself is solid, yet its contact counts as a trigger one too: one trigger in the
    // pair is enough.
    EXPECT_TRUE(std::all_of(begins.begin(), begins.end(), [](const ContactBegin& b) { return b.isTrigger; }));
}

struct RestingCase {
    const char* name;
    friend void PrintTo(const RestingCase& c, std::ostream* out) { *out << c.name; }
    BodyDesc body;
    float restHeight;  ///< y of the body's origin when it rests on the ground
};

// Fills in the sizes for all three shapes, and the chosen shape picks its own: radius 0.5 for the
// sphere, height 0.5 for the box, radius 0.5 and full height 2 for the capsule.
BodyDesc RestingBody(ColliderShape shape, Vec3 scale, Vec3 center = Vec3::Zero()) {
    BodyDesc desc = Ball({0.0f, 1.5f, 0.0f}, ballUser, 0.5f);
    desc.shape.shape = shape;
    desc.shape.size = {1.0f, 0.5f, 1.0f};
    desc.shape.height = 2.0f;
    desc.shape.center = center;
    desc.scale = scale;
    // High enough for all the cases to start clear of the ground. The one that reaches lowest has
    // its underside 2.5 below the origin, which leaves a gap of 1.5.
    desc.position.y = 4.0f;
    desc.freezeRotation = true;  // keeps capsules and boxes upright, so the rest height is known
    return desc;
}

class RestingOnGround : public ::testing::TestWithParam<RestingCase> {};

TEST_P(RestingOnGround, ReportsOneCollisionAndRestsOnItsScaledShape) {
    const RestingCase& c = GetParam();
    PhysicsWorld world;
    world.AddBody(Ground(1));
    const BodyId body = world.AddBody(c.body);
    // 5 s, long enough to fall, land and then lie still for many steps in which nothing more may
    // be reported.
    const std::vector<ContactBegin> begins = StepAndCollect(world, 250);
    ASSERT_EQ(begins.size(), 1u) << "resting contact must not report every step";
    EXPECT_EQ(begins[0].userA, 1u);
    EXPECT_EQ(begins[0].userB, ballUser);
    EXPECT_FALSE(begins[0].isTrigger);
    EXPECT_NEAR(world.Position(body).y, c.restHeight, 0.02f);
    EXPECT_NEAR(world.Velocity(body).y, 0.0f, 0.05f);
}

// The rest height is half the scaled height minus the scaled offset. The sphere takes its largest
// scale, 0.5 * 3 = 1.5. The scaled box has 0.5 * 4 / 2 = 1. The wide capsule has radius 0.5 * 3 =
// 1.5, and as that makes it wider than its height of 2, it is a sphere. An offset of 1 upwards
// puts the origin at 0.5 - 1 = -0.5. The offset of -1 scaled by 2 gives 0.5 + 2 = 2.5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RestingOnGround,
    ::testing::Values(
        RestingCase{"Sphere", RestingBody(ColliderShape::Sphere, Vec3::One()), 0.5f},
        RestingCase{"SphereTakesLargestScale", RestingBody(ColliderShape::Sphere, {1.0f, 0.5f, 3.0f}), 1.5f},
        RestingCase{"Box", RestingBody(ColliderShape::Box, Vec3::One()), 0.25f},
        RestingCase{"ScaledBox", RestingBody(ColliderShape::Box, {2.0f, 4.0f, 1.0f}), 1.0f},
        RestingCase{"Capsule", RestingBody(ColliderShape::Capsule, Vec3::One()), 1.0f},
        RestingCase{"CapsuleScaledInY", RestingBody(ColliderShape::Capsule, {1.0f, 2.0f, 1.0f}), 2.0f},
        RestingCase{"WideCapsuleIsASphere", RestingBody(ColliderShape::Capsule, {3.0f, 1.0f, 1.0f}), 1.5f},
        RestingCase{"OffsetSphere", RestingBody(ColliderShape::Sphere, Vec3::One(), {0.0f, 1.0f, 0.0f}), -0.5f},
        RestingCase{"OffsetIsScaled", RestingBody(ColliderShape::Box, {1.0f, 2.0f, 1.0f}, {0.0f, -1.0f, 0.0f}), 2.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Collision, BouncingBallReportsEachImpact) {
    PhysicsWorld world;
    BodyDesc ground = Ground(1);
    ground.restitution = 1.0f;
    world.AddBody(ground);
    BodyDesc desc = Ball({0.0f, 2.0f, 0.0f}, ballUser);
    desc.restitution = 0.9f;
    world.AddBody(desc);
    const std::vector<ContactBegin> begins = StepAndCollect(world, 200);
    // With a rebound of 0.9 the impacts would come at about 0.6, 1.7, 2.6 and 3.5 s of the 4 s.
    // Asking for three leaves room for losses. The ball must count as gone while it is in the air,
    // or there would be one report.
    EXPECT_GE(CountPair(begins, 1, ballUser), 3);
}

TEST(Collision, NearMissIsNoContact) {
    // Bullet keeps contact points a little apart (here up to about 0.009); a ball skimming 0.004
    // over a block must not count as a hit.
    PhysicsWorld world(0.02f, Vec3::Zero());
    // The top of the block is at y = 0 and the ball's underside at 0.254 - 0.25 = 0.004.
    world.AddBody(Box({0.0f, -0.5f, 5.0f}, {1.0f, 1.0f, 1.0f}, 4));
    const BodyId ball = world.AddBody(Ball({0.0f, 0.254f, 0.0f}, ballUser));
    world.SetVelocity(ball, {0.0f, 0.0f, 3.0f});
    const std::vector<ContactBegin> begins = StepAndCollect(world, 150);
    // Shows that the ball really went over the block, which ends at z = 5.5. Otherwise an empty
    // list could just mean it never got there.
    EXPECT_GT(world.Position(ball).z, 8.0f);
    EXPECT_TRUE(begins.empty());
}

TEST(Collision, SetScaleChangesTheShape) {
    PhysicsWorld world;
    world.AddBody(Ground(1));
    const BodyId box = world.AddBody(RestingBody(ColliderShape::Box, Vec3::One()));
    StepAndCollect(world, 100);
    EXPECT_NEAR(world.Position(box).y, 0.25f, 0.02f);
    world.SetScale(box, {1.0f, 6.0f, 1.0f});
    // The box is now 0.5 * 6 = 3 high and rests at 1.5. Left at 0.25 it would be deep in the
    // ground, so it is lifted to 1.6, which also parts it from the ground and makes the landing a
    // new contact.
    world.SetTransform(box, {0.0f, 1.6f, 0.0f}, Quat::Identity());
    const std::vector<ContactBegin> begins = StepAndCollect(world, 100);
    EXPECT_NEAR(world.Position(box).y, 1.5f, 0.02f);
    EXPECT_EQ(CountPair(begins, 1, ballUser), 1) << "lifted off and landed again";
}

TEST(TriggerSwitch, BallMadeTriggerPassesThroughAndCollidesWhenSolidAgain) {
    PhysicsWorld world(0.02f, Vec3::Zero());
    constexpr std::uint64_t wallUser = 9;
    world.AddBody(Box({0.0f, 0.0f, 3.0f}, {4.0f, 4.0f, 1.0f}, wallUser));
    const BodyId ball = world.AddBody(Ball(Vec3::Zero(), ballUser));

    world.SetTrigger(ball, true);
    EXPECT_TRUE(world.IsTrigger(ball));
    world.SetVelocity(ball, {0.0f, 0.0f, 5.0f});
    // 60 steps at 5 units/s take the ball to z = 6, past the wall that spans 2.5 to 3.5.
    const std::vector<ContactBegin> through = StepAndCollect(world, 60);
    EXPECT_GT(world.Position(ball).z, 5.0f);
    ASSERT_EQ(CountPair(through, wallUser, ballUser), 1);
    EXPECT_TRUE(through[0].isTrigger);
    // Compared exactly, as even a slight push from the wall would change it.
    EXPECT_EQ(world.Velocity(ball).z, 5.0f) << "no contact response while a trigger";

    world.SetTrigger(ball, false);
    EXPECT_FALSE(world.IsTrigger(ball));
    world.SetVelocity(ball, {0.0f, 0.0f, -5.0f});
    const std::vector<ContactBegin> back = StepAndCollect(world, 60);
    ASSERT_EQ(CountPair(back, wallUser, ballUser), 1);
    EXPECT_FALSE(back[0].isTrigger);
    // The ball comes back from z = 6 and should stop with its centre near 3.5 + 0.25. The bound is
    // the face itself, which leaves room for a small overlap.
    EXPECT_GT(world.Position(ball).z, 3.5f) << "solid again: stopped by the wall's back face";
    EXPECT_GE(world.Velocity(ball).z, -0.01f);
}

TEST(ContactBegins, ComeSortedByUserIdsWithTheSmallerFirst) {
    PhysicsWorld world;
    world.AddBody(Ground(50));
    // Bodies added in an order unlike their user ids, landing in the same step.
    for (std::uint64_t user : {90u, 20u, 70u, 60u}) {
        // Gives x = -3, 1, 2 and 4, at least 1 apart, so balls 0.5 wide do not touch each other.
        // The equal height makes them land in the same step.
        world.AddBody(Ball({static_cast<float>(user) * 0.1f - 5.0f, 1.0f, 0.0f}, user));
    }
    std::vector<ContactBegin> landing;
    // Stops at the first step that reports anything, so the order checked is that within one step.
    for (int i = 0; i < 100 && landing.empty(); ++i) {
        world.Step();
        landing = world.ContactBegins();
    }
    ASSERT_EQ(landing.size(), 4u);
    // The ground's id lies between those of the balls, so it has to come second for ball 20 and
    // first for the others.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> expected = {{20, 50}, {50, 60}, {50, 70}, {50, 90}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(landing[i].userA, expected[i].first) << i;
        EXPECT_EQ(landing[i].userB, expected[i].second) << i;
    }
}

// Far more touching pairs than a race ever has (and than the world's contact pools hold): every
// ball still lands once, rests on the ground and is reported entering the volume once.
TEST(ContactBegins, HundredsOfTouchingPairsAreAllReported) {
    PhysicsWorld world;
    world.AddBody(Ground(1));
    world.AddBody(TriggerBox({0.0f, 0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}, 2));
    std::vector<BodyId> balls;
    constexpr int side = 20;
    for (int i = 0; i < side * side; ++i) {
        // A grid from -9.5 to 9.5 with a spacing of 1, well inside the 40-unit volume and with no
        // ball touching another. At y = 0.6 the balls start inside the volume but above the
        // ground, so the two reports of a ball come at different times.
        const Vec3 at{static_cast<float>(i % side) - 9.5f, 0.6f, static_cast<float>(i / side) - 9.5f};
        balls.push_back(world.AddBody(Ball(at, 100 + static_cast<std::uint64_t>(i))));
    }
    const std::vector<ContactBegin> begins = StepAndCollect(world, 120);
    for (int i = 0; i < side * side; ++i) {
        const std::uint64_t user = 100 + static_cast<std::uint64_t>(i);
        EXPECT_EQ(CountPair(begins, 1, user), 1) << "ball " << i;
        EXPECT_EQ(CountPair(begins, 2, user), 1) << "ball " << i;
        EXPECT_NEAR(world.Position(balls[static_cast<std::size_t>(i)]).y, 0.25f, 0.01f) << "ball " << i;
    }
}

TEST(ContactBegins, RemovedBodyIsForgotten) {
    PhysicsWorld world;
    const BodyId ground = world.AddBody(Ground(1));
    const BodyId volume = world.AddBody(TriggerBox({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f}, 2));
    // Placed touching the ground and inside the volume, so both pairs begin without any fall.
    const BodyId ball = world.AddBody(Ball({0.0f, 0.25f, 0.0f}, ballUser));
    std::vector<ContactBegin> begins = StepAndCollect(world, 20);
    EXPECT_EQ(CountPair(begins, 1, ballUser), 1);
    EXPECT_EQ(CountPair(begins, 2, ballUser), 1);

    world.RemoveBody(volume);
    EXPECT_FALSE(world.HasBody(volume));
    EXPECT_TRUE(world.HasBody(ball));
    EXPECT_EQ(world.BodyCount(), 2u);
    // The ball still lies on the ground. Taking away the volume must not make that old contact
    // count as new.
    begins = StepAndCollect(world, 20);
    EXPECT_TRUE(begins.empty());

    // A new trigger in the same place is a new pair.
    const BodyId again = world.AddBody(TriggerBox({0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f}, 2));
    EXPECT_NE(again, volume) << "ids are not reused";
    begins = StepAndCollect(world, 5);
    EXPECT_EQ(CountPair(begins, 2, ballUser), 1);

    world.RemoveBody(ball);
    world.RemoveBody(ground);
    // Both partners of the new volume's possible contacts are gone, so nothing may be reported
    // from pairs remembered earlier.
    begins = StepAndCollect(world, 5);
    EXPECT_TRUE(begins.empty());
    EXPECT_EQ(world.BodyCount(), 1u);
}

TEST(ContactBegins, StaticAndKinematicPairsNeverReport) {
    PhysicsWorld world;
    world.AddBody(Ground(1));
    world.AddBody(Box({0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}, 2));         // overlaps the ground
    world.AddBody(TriggerBox({0.0f, 1.0f, 0.0f}, {3.0f, 3.0f, 3.0f}, 3));  // overlaps both
    // It slides along the ground's surface from x = -6 to 6, right through the solid box and the
    // volume. None of these bodies is dynamic, so none of the overlaps counts.
    const BodyId mover = world.AddBody(Box({-6.0f, 0.5f, 0.0f}, Vec3::One(), 4, BodyKind::Kinematic));
    std::vector<ContactBegin> begins;
    for (int i = 0; i < 120; ++i) {
        world.SetTransform(mover, world.Position(mover) + Vec3{0.1f, 0.0f, 0.0f}, Quat::Identity());
        world.Step();
        begins.insert(begins.end(), world.ContactBegins().begin(), world.ContactBegins().end());
    }
    EXPECT_GT(world.Position(mover).x, 5.0f);
    EXPECT_TRUE(begins.empty());
}

}  // namespace
}  // namespace tt
