// The circle formation: children spread evenly on a horizontal circle around their parent.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/GameFixture.h"
#include "game/hazards/ZombieLocator.h"

namespace tt::test {
namespace {

using ZombieLocatorTest = GameFixture;

// The expected local positions are in child order, one per child, because the test compares their
// number with ChildCount.
struct CircleCase {
    const char* name;
    int children;
    float radius;
    std::vector<Vec3> expected;
};

class CircleTest : public GameFixture, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(CircleTest, ChildrenSitAtEqualAnglesFromPlusXTowardsPlusZ) {
    const CircleCase& c = GetParam();
    Load(LevelLayout{});
    SceneObject& group = scene().CreateObject("Group");
    // An offset parent tells local placement from world placement: a child put on a circle around
    // the world origin would miss the expected local positions.
    group.localPosition = {5.0f, 2.0f, -3.0f};
    group.AddComponent<ZombieLocator>().radius = c.radius;
    for (int i = 0; i < c.children; ++i) {
        SceneObject& child = scene().CreateObject("Member" + std::to_string(i), &group);
        child.localPosition = {9.0f, 4.0f, 9.0f};  // any height is replaced by 0
    }
    Frame();
    // Stops before Child(i) could run past the end. With no children the loop below is empty, so
    // that case checks only that the frame passes and the count stays 0.
    ASSERT_EQ(group.ChildCount(), c.expected.size());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_TRUE(Near(group.Child(i).localPosition, c.expected[i], 1e-5f)) << "child " << i;
    }
}

// Child i of n is expected at (r cos t, 0, r sin t) with t = 2 pi i / n. In "Four", child 1 has t
// = 90 degrees and r = 3, giving (0, 0, 3). A negative radius flips both coordinates, which equals
// half a turn.
INSTANTIATE_TEST_SUITE_P(
    Circles, CircleTest,
    ::testing::Values(
        CircleCase{"NoChildren", 0, 2.0f, {}}, CircleCase{"OneChild", 1, 2.0f, {{2.0f, 0.0f, 0.0f}}},
        CircleCase{"Four", 4, 3.0f, {{3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 3.0f}, {-3.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -3.0f}}},
        CircleCase{"Three",
                   3,
                   1.0f,
                   {{1.0f, 0.0f, 0.0f}, {-0.5f, 0.0f, std::sqrt(3.0f) / 2.0f}, {-0.5f, 0.0f, -std::sqrt(3.0f) / 2.0f}}},
        CircleCase{"ZeroRadius", 3, 0.0f, {Vec3::Zero(), Vec3::Zero(), Vec3::Zero()}},
        CircleCase{"NegativeRadiusMirrors", 2, -2.0f, {{-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}},
        CircleCase{"NegativeRadiusFour",
                   4,
                   -1.0f,
                   {{-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}}),
    [](const ::testing::TestParamInfo<CircleCase>& info) { return info.param.name; });

TEST_F(ZombieLocatorTest, ChildrenAddedOrRemovedAreRespacedInTheNextFrameAndKeepTheirRotationAndScale) {
    Load(LevelLayout{});  // before play: the formation runs all the same
    SceneObject& group = scene().CreateObject("Group");
    group.AddComponent<ZombieLocator>().radius = 2.0f;
    SceneObject& first = scene().CreateObject("First", &group);
    SceneObject& second = scene().CreateObject("Second", &group);
    // Set away from the defaults before the first layout, so the last two checks would notice a
    // layout that resets them.
    first.localRotation = Quat::Euler(0.0f, 30.0f, 0.0f);
    first.localScale = {2.0f, 2.0f, 2.0f};
    Frame();
    EXPECT_TRUE(Near(second.localPosition, {-2.0f, 0.0f, 0.0f}, 1e-5f));

    SceneObject& third = scene().CreateObject("Third", &group);
    Frame();
    // A third of the circle, 120 degrees: the second child moves from x = -2 to 2 cos(a) = -1.
    const float a = 2.0f * std::numbers::pi_v<float> / 3.0f;
    EXPECT_TRUE(Near(second.localPosition, {2.0f * std::cos(a), 0.0f, 2.0f * std::sin(a)}, 1e-5f));
    EXPECT_TRUE(Near(third.localPosition, {2.0f * std::cos(2.0f * a), 0.0f, 2.0f * std::sin(2.0f * a)}, 1e-5f));

    // Two frames are run because the child still exists during the first. After it goes, the third
    // child has index 1 of 2, so its angle becomes 180 degrees and x = -2.
    second.Destroy();
    Frame();  // gone at the end of this frame
    Frame();
    EXPECT_TRUE(Near(third.localPosition, {-2.0f, 0.0f, 0.0f}, 1e-5f));
    EXPECT_TRUE(Near(first.localPosition, {2.0f, 0.0f, 0.0f}, 1e-6f));
    EXPECT_TRUE(first.localRotation.IsSameRotation(Quat::Euler(0.0f, 30.0f, 0.0f)));
    EXPECT_TRUE(first.localScale.IsIdentical({2.0f, 2.0f, 2.0f}));
}

}  // namespace
}  // namespace tt::test
