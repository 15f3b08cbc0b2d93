// A ball against a box trigger is answered by an exact overlap test of a sphere and an oriented
// box: these cases sit just inside and just outside its faces, edges and corners, for boxes that
// are turned, offset from their object and added before or after the ball.
#include <gtest/gtest.h>

#include "PhysicsTestBodies.h"

namespace tt {
namespace {

constexpr std::uint64_t ballUser = 1;
constexpr std::uint64_t volumeUser = 2;
constexpr float radius = 0.5f;

struct OverlapCase {
    const char* name;
    friend void PrintTo(const OverlapCase& c, std::ostream* out) { *out << c.name; }
    Vec3 ball;             // the ball's centre, in the world
    Quat boxRotation;      // the trigger is a 2 x 2 x 2 box at the origin...
    Vec3 shapeCenter;      // ...whose shape may sit off its object's place
    bool isBoxAddedFirst;  // which of the two the pair is made from first
    bool isOverlapping;
};

const Quat turned = Quat::AngleAxis(45.0f, {0.0f, 1.0f, 0.0f});

class SphereBoxTrigger : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(SphereBoxTrigger, ReportsAnEntryExactlyWhenTheyOverlap) {
    const OverlapCase& c = GetParam();
    PhysicsWorld world;
    BodyDesc box = test::TriggerBox({}, {2.0f, 2.0f, 2.0f}, volumeUser);
    box.rotation = c.boxRotation;
    box.shape.center = c.shapeCenter;
    box.kind = BodyKind::Kinematic;
    BodyDesc ball = test::Ball(c.ball, ballUser, radius);
    ball.useGravity = false;
    if (c.isBoxAddedFirst) {
        world.AddBody(box);
        world.AddBody(ball);
    } else {
        world.AddBody(ball);
        world.AddBody(box);
    }
    const std::vector<ContactBegin> begins = test::StepAndCollect(world, 1);
    EXPECT_EQ(test::CountPair(begins, ballUser, volumeUser), c.isOverlapping ? 1 : 0);
    for (const ContactBegin& begin : begins) {
        EXPECT_TRUE(begin.isTrigger);
    }
}

const Quat none = Quat::Identity();
constexpr float in = 0.01f;  // how far past touching a case sits

INSTANTIATE_TEST_SUITE_P(
    Cases, SphereBoxTrigger,
    ::testing::Values(
        // The centre inside the box, and inside only by its skin.
        OverlapCase{"CentreInside", {0.2f, -0.3f, 0.1f}, none, {}, true, true},
        OverlapCase{"CentreInsideBallAddedFirst", {0.2f, -0.3f, 0.1f}, none, {}, false, true},
        // Just through a face, and just short of it.
        OverlapCase{"JustThroughAFace", {1.0f + radius - in, 0.0f, 0.0f}, none, {}, true, true},
        OverlapCase{"JustShortOfAFace", {1.0f + radius + in, 0.0f, 0.0f}, none, {}, true, false},
        OverlapCase{"JustShortOfAFaceBallAddedFirst", {0.0f, -1.0f - radius - in, 0.0f}, none, {}, false, false},
        // Off a corner: inside the box grown by the radius, but the sphere misses the corner.
        OverlapCase{"InsideTheGrownBoxButPastTheCorner", {1.0f + 0.4f, 1.0f + 0.4f, 1.0f + 0.4f}, none, {}, true, false},
        OverlapCase{"OnTheCornerDiagonal", {1.0f + 0.28f, 1.0f + 0.28f, 1.0f + 0.28f}, none, {}, true, true},
        // A turned box: its corner reaches out to the square root of two along x.
        OverlapCase{"TurnedBoxCornerReachesTheBall", {1.4142f + radius - in, 0.0f, 0.0f}, turned, {}, true, true},
        OverlapCase{"TurnedBoxMissesWhatTheUnturnedOneTouches", {1.3f, 0.0f, 1.3f}, turned, {}, true, false},
        OverlapCase{"UnturnedBoxTouchesIt", {1.3f, 0.0f, 1.3f}, none, {}, true, true},
        // A shape sitting 3 units above its object's place.
        OverlapCase{"OffsetShapeAboveThePlace", {0.0f, 3.0f, 0.0f}, none, {0.0f, 3.0f, 0.0f}, true, true},
        OverlapCase{"OffsetShapeNotAtThePlace", {0.0f, 0.0f, 0.0f}, none, {0.0f, 3.0f, 0.0f}, false, false}));

}  // namespace
}  // namespace tt
