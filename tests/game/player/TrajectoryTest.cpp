// The preview line: 20 points of the ballistic path the drag's force gives the ball in hand,
// forward in time from the hand, also for a downward drag (which flies down and back); a force
// with no vertical part shows only the hand; hiding keeps the points for the next draw. While
// the player aims, the line shows the flight the release will make, with the throw's own force,
// up to where it lands on the box, its column or the ground, and a mark there.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "game/player/DrawTrajectory.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/scene/LineRenderer.h"

#include <algorithm>
#include <cmath>

namespace tt::test {
namespace {

struct PathCase {
    const char* name;
    Vec3 force;
    /// The flight's time of point i, in steps of `step` seconds (g = -10, mass 1, step 0.02 s).
    float step;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

class TrajectoryTest : public GameFixture, public ::testing::WithParamInterface<PathCase> {};

TEST_P(TrajectoryTest, ThePointsFollowTheFlightForwardInTime) {
    gravity = {0.0f, -10.0f, 0.0f};
    LevelLayout layout;
    layout.type = LevelType::Type_3;
    layout.hasProjectory = true;
    Load(layout);
    const PathCase& c = GetParam();
    const Vec3 start{1.0f, 2.0f, 3.0f};
    trajectory().DrawProjectory(c.force, currentBall(), start);

    const std::vector<Vec3>& points = line().Positions();
    ASSERT_EQ(points.size(), 20u);
    const Vec3 v = c.force * 0.02f;  // mass 1, one fixed step
    for (int i = 0; i < 20; ++i) {
        const float tau = c.step * static_cast<float>(i);
        const Vec3 flown = start + v * tau + Vec3{0.0f, -5.0f * tau * tau, 0.0f};
        EXPECT_TRUE(Near(points[static_cast<std::size_t>(i)], flown, 1e-4f)) << "point " << i;
    }
    EXPECT_TRUE(points.front() == start) << "the line starts at the hand";
    EXPECT_TRUE(trajectory().targetPos == points.back());
}

INSTANTIATE_TEST_SUITE_P(Forces, TrajectoryTest,
                         ::testing::Values(
                             // v = (0, 10, 10): back at the start height after 2 s; the last point is start + (0, 0.95, 19).
                             PathCase{"Upward", {0.0f, 500.0f, 500.0f}, 0.1f},
                             // v = (0, -10, -10): down and back, as the ball flies, over the same 2 s.
                             PathCase{"Downward", {0.0f, -500.0f, -500.0f}, 0.1f},
                             // Sideways and up: v = (5, 4, 2), 0.8 s.
                             PathCase{"SidewaysUp", {250.0f, 200.0f, 100.0f}, 0.04f},
                             // No vertical part: every point is the hand.
                             PathCase{"Level", {0.0f, 0.0f, 500.0f}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

using Trajectory = GameFixture;

TEST_F(Trajectory, ADownwardDragInAPreviewLevelShowsTheBallGoingDownAndBack) {
    LevelLayout layout;
    layout.type = LevelType::Type_3;
    layout.hasProjectory = true;
    layout.boxes[0].throwForce = 2.0f;
    Play(layout);
    Press({500, 500, 0});
    Hold({500, 420, 0});
    const std::vector<Vec3>& points = line().Positions();
    ASSERT_EQ(points.size(), 20u);
    const Vec3 start = hand().Position();
    EXPECT_LT(points.back().y, start.y) << "down";
    EXPECT_LT(points.back().z, start.z) << "and back, toward -z";
    Release({500, 420, 0});
    Frame();
    const Rigidbody& ball = currentBall();
    EXPECT_LT(ball.Velocity().y, 0.0f);
    EXPECT_LT(ball.Velocity().z, 0.0f) << "the ball goes the way the line showed";
}

TEST_F(Trajectory, WhileAimingTheLineIsTheFlightTheReleaseMakesUpToItsLanding) {
    // A box on a column of three, thrown at with the throw force 2: the drag (0, 70) pixels
    // throws with (0, 2.85 x 70, 70) x 2 and drops the ball into the box.
    LevelLayout layout;
    layout.type = LevelType::Type_3;
    layout.hasProjectory = true;
    layout.boxes[0].throwForce = 2.0f;
    SceneObject* mark = nullptr;
    layout.buildExtra = [&](Scene& s, SceneObject& level) {
        mark = &s.CreateObject("LandingMark", &level);
        mark->SetActive(false);
    };
    Play(layout);
    ASSERT_NE(mark, nullptr);
    trajectory().landingMark = ObjectRef(mark);
    const Vec3 from{500.0f, 300.0f, 0.0f};
    const Vec3 to{500.0f, 370.0f, 0.0f};
    Press(from);
    Hold(to);
    const std::vector<Vec3> shown = line().Positions();
    ASSERT_EQ(shown.size(), 20u);
    const Vec3 start = hand().Position();
    EXPECT_TRUE(Near(shown.front(), start, 1e-4f)) << "from the hand";
    const Vec3 v = Vec3{0.0f, 2.85f * 70.0f, 70.0f} * 2.0f * scene().FixedStep();  // mass 1
    const float g = scene().Gravity().y;
    const float tau = (shown[1] - start).z / v.z;
    EXPECT_TRUE(Near(shown[1], start + v * tau + Vec3{0.0f, 0.5f * g * tau * tau, 0.0f}, 1e-3f))
        << "with the throw's force and lift";
    // The flight ends where it meets the box (on its floor), and the mark is there.
    const SceneObject& box = boxObject(0);
    const Vec3 landing = shown.back();
    EXPECT_NEAR(landing.z, box.Position().z, 1.05f) << "in the box's depth";
    EXPECT_NEAR(landing.y, box.Position().y - 0.4f, 0.02f) << "on its floor's top";
    EXPECT_LT(landing.y, start.y + v.y * v.y / (-2.0f * g)) << "below the flight's top: on its way down";
    EXPECT_TRUE(mark->IsActiveSelf());
    EXPECT_TRUE(Near(mark->Position(), landing, 1e-5f));
    EXPECT_TRUE(Near(trajectory().targetPos, landing, 1e-5f));

    // The ball goes where the line showed: its flight passes the drawn points.
    Release(to);
    EXPECT_FALSE(mark->IsActiveSelf()) << "the mark goes with the line";
    float nearest = 1e9f;
    for (int frame = 0; frame < 80 && nearest > 0.15f; ++frame) {
        Frame();
        nearest = std::min(nearest, std::sqrt((currentBall().Object().Position() - shown[12]).SqrMagnitude()));
    }
    EXPECT_LT(nearest, 0.15f) << "the ball flew through the line's 13th point";
}

TEST_F(Trajectory, HidingEmptiesTheLineAndTheNextDrawShowsAWholePath) {
    LevelLayout layout;
    layout.type = LevelType::Type_3;
    layout.hasProjectory = true;
    Load(layout);
    trajectory().DrawProjectory({0.0f, 500.0f, 500.0f}, currentBall(), Vec3::Zero());
    const Vec3 last = trajectory().targetPos;
    trajectory().HideLine();
    EXPECT_TRUE(line().Positions().empty());
    EXPECT_EQ(trajectory().LinePoints().size(), 20u) << "the points are kept";
    EXPECT_TRUE(trajectory().targetPos == last);
    trajectory().DrawProjectory({0.0f, 400.0f, 500.0f}, currentBall(), Vec3::Zero());
    EXPECT_EQ(line().Positions().size(), 20u);
}

}  // namespace
}  // namespace tt::test
